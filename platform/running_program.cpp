/*
 * Asks /proc for the executable's path and derives the directory from it, so a failed lookup
 * leaves both results empty.
 */
#include "platform/running_program.h"

#include <limits.h>
#include <unistd.h>

namespace zpm {

std::string RunningProgramPath() {
  char self[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  return std::string(self, static_cast<size_t>(length));
}

std::string RunningProgramDirectory() {
  std::string path = RunningProgramPath();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace zpm
