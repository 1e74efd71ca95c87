#include "platform/file_operations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zpm {

bool RemoveFile(const std::string& host_path) {
  return ::unlink(host_path.c_str()) == 0 || errno == ENOENT;
}

bool MakeDirectory(const std::string& host_path) { return ::mkdir(host_path.c_str(), 0777) == 0; }

}  // namespace zpm
