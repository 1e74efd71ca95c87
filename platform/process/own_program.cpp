/*
 * Cuts the kernel's link to the running executable after its last slash: "/opt/zpm/run" gives
 * "/opt/zpm/".
 */
#include "platform/process/own_program.h"

#include <unistd.h>

#include <climits>

namespace zpm {

std::string OwnProgramDirectory() {
  char self[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  std::string path(self, static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace zpm
