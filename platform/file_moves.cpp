/*
 * Resolves DOS-style names with HostPath and passes the results to the POSIX calls, reporting
 * failure through the return value. RunningProgramDirectory takes no name and reads the
 * /proc/self/exe link instead.
 */
#include "platform/file_moves.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos_file.h"
#include "platform/dos_path.h"

namespace zpm {

bool RenameFile(std::string_view from, std::string_view to, int* error) {
  std::string source = HostPath(from);
  std::string target = HostPath(to);
  if (std::rename(source.c_str(), target.c_str()) == 0) return true;
  if (error != nullptr) *error = DosErrorOf(errno);
  return false;
}

bool RemoveFile(std::string_view name) { return ::unlink(HostPath(name).c_str()) == 0; }

bool MakeDirectory(std::string_view name) {
  std::string path = HostPath(name);
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool RemoveDirectory(std::string_view name) { return ::rmdir(HostPath(name).c_str()) == 0; }

std::string RunningProgramDirectory() {
  std::string path(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink adds no NUL and cuts a long target silently, so a result that fills the whole buffer
  // may be incomplete and counts as failure.
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
  path.resize(static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace zpm
