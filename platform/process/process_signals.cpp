#include "platform/process/process_signals.h"

#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace zpm {

void InstallStopSignals(SignalHandler handler) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &action, nullptr);
}

void InstallCrashSignals(SignalHandler handler) {
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(s, handler);
}

void RestoreDefaultAction(int signal_number) { std::signal(signal_number, SIG_DFL); }

void EndProcessAtOnce(int status) { _exit(status); }

}  // namespace zpm
