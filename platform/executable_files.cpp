#include "platform/executable_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace zpm {

std::string OwnExecutableDirectory() {
  char self[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  std::string path(self, static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

bool IsExecutableFile(const std::string& host_path) {
  struct stat info {};
  return ::stat(host_path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(host_path.c_str(), X_OK) == 0;
}

bool MakeExecutable(const std::string& host_path) { return ::chmod(host_path.c_str(), 0755) == 0; }

}  // namespace zpm
