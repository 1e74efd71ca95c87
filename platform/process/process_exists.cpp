#include "platform/process/process_exists.h"

#include <signal.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace zpm {
namespace {

// The state letter of /proc/PID/stat, after the parenthesised command name; '?' when
// it cannot be read.
char ProcessState(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : '?';
}

}  // namespace

bool ProcessExists(long pid) {
  if (pid < 1 || pid > 0x7FFFFFFF) return false;
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  return ProcessState(pid) != 'Z';
}

}  // namespace zpm
