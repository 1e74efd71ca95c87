/*
 * Changes the directory tree through paths that are already host paths. Each function makes one
 * system call and then calls DistrustDirectoryListings, whether or not the call succeeded.
 */
#include "platform/file_operations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/directory_cache.h"
#include "platform/dos_file.h"

namespace zpm {

// Each change ends the trust of the pass's listings, so this process sees it at once.

bool RemoveFile(const std::string& host_path) {
  bool removed = ::unlink(host_path.c_str()) == 0 || errno == ENOENT;
  DistrustDirectoryListings();
  return removed;
}

bool MakeDirectory(const std::string& host_path) {
  // The umask narrows this mode.
  bool made = ::mkdir(host_path.c_str(), 0777) == 0;
  DistrustDirectoryListings();
  return made;
}

bool RenameFile(const std::string& from, const std::string& to, int* error) {
  bool renamed = std::rename(from.c_str(), to.c_str()) == 0;
  // errno has to be read before DistrustDirectoryListings runs, since calls made there could
  // overwrite it.
  if (!renamed && error != nullptr) *error = DosErrorOf(errno);
  DistrustDirectoryListings();
  return renamed;
}

bool RemoveDirectory(const std::string& host_path) {
  bool removed = ::rmdir(host_path.c_str()) == 0;
  DistrustDirectoryListings();
  return removed;
}

}  // namespace zpm
