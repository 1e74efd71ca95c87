#include "platform/process/process_identity.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace zpm {
namespace {

// The state letter of /proc/PID/stat, after the parenthesised command name; '?' when
// it cannot be read.
char ProcessState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : '?';
}

}  // namespace

int OwnProcessId() { return static_cast<int>(::getpid()); }

bool ProcessExists(int pid) {
  if (pid < 1) return false;
  // Signal 0 checks without sending anything; EPERM means it exists under another user.
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  return ProcessState(pid) != 'Z';
}

}  // namespace zpm
