#include "platform/file_operations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos_file.h"

namespace zpm {

bool RemoveFile(const std::string& host_path) {
  return ::unlink(host_path.c_str()) == 0 || errno == ENOENT;
}

bool MakeDirectory(const std::string& host_path) { return ::mkdir(host_path.c_str(), 0777) == 0; }

bool RenameFile(const std::string& from, const std::string& to, int* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  if (error != nullptr) *error = DosErrorOf(errno);
  return false;
}

bool RemoveDirectory(const std::string& host_path) { return ::rmdir(host_path.c_str()) == 0; }

}  // namespace zpm
