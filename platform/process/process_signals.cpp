/*
 * Offers two ways to take stop requests: a handler that interrupts blocking calls, or, with
 * several threads, blocking the signals before the other threads start and collecting them with
 * sigwait.
 */
#include "platform/process/process_signals.h"

#include <unistd.h>

#include <pthread.h>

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

namespace {

sigset_t StopSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&set, s);
  return set;
}

}  // namespace

void BlockStopSignals() {
  sigset_t set = StopSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int WaitForStopSignal() {
  sigset_t set = StopSignalSet();
  int received = 0;
  while (sigwait(&set, &received) != 0) {
  }
  return received;
}

// _exit runs no static destructors and flushes no stdio buffers, and POSIX allows it inside a
// signal handler.
void EndProcessAtOnce(int status) { _exit(status); }

}  // namespace zpm
