#include "platform/process/process_identity.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace zpm {

int OwnProcessId() { return static_cast<int>(::getpid()); }

bool ProcessExists(int pid) {
  if (pid < 1) return false;
  // Signal 0 checks without sending anything; EPERM means it exists under another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace zpm
