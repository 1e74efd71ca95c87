/*
 * Reads the running executable's path from /proc and keeps it up to and including the last slash.
 */
#include "platform/program_location.h"

#include <unistd.h>

#include <array>

namespace zpm {

std::string RunningProgramDirectory() {
  std::array<char, 4096> buffer{};
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  std::string path(buffer.data(), static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace zpm
