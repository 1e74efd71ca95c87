#include "platform/files/executable_files.h"

#include <sys/stat.h>

namespace zpm {

bool MakeExecutable(const std::string& host_path) {
  // umask can only be read by setting it; the old value goes straight back.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return ::chmod(host_path.c_str(), 0777 & ~mask) == 0;
}

}  // namespace zpm
