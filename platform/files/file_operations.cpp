/*
 * Thin wrappers over the system calls that change directories. Each public function works out its
 * result, and any error code, from errno before it calls DistrustDirectoryListings, since that
 * call could change errno. The listings are distrusted on failure too. RemoveDirectoryTree empties
 * the directory through EmptyDirectory, which recurses on descriptors instead of paths, and then
 * removes the directory itself.
 */
#include "platform/files/file_operations.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/directory_cache.h"
#include "platform/files/dos_file.h"

namespace zpm {

// Each change ends the trust of the pass's listings, so this process sees it at once.

bool RemoveFile(const std::string& host_path) {
  bool removed = ::unlink(host_path.c_str()) == 0 || errno == ENOENT;
  DistrustDirectoryListings();
  return removed;
}

bool MakeDirectory(const std::string& host_path) {
  bool made = ::mkdir(host_path.c_str(), 0777) == 0;
  DistrustDirectoryListings();
  return made;
}

bool RenameFile(const std::string& from, const std::string& to, int* error) {
  bool renamed = std::rename(from.c_str(), to.c_str()) == 0;
  if (!renamed && error != nullptr) *error = DosErrorOf(errno);
  DistrustDirectoryListings();
  return renamed;
}

bool RemoveDirectory(const std::string& host_path) {
  bool removed = ::rmdir(host_path.c_str()) == 0;
  DistrustDirectoryListings();
  return removed;
}

namespace {

constexpr int kMaxTreeDepth = 64;

// Empties the directory open as fd (closed here), depth levels deep at most.
void EmptyDirectory(int fd, int depth) {
  // From here the stream owns fd, and closedir closes both; only when fdopendir fails must fd be
  // closed directly.
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Unlinking comes first, so files and links go without being opened. EISDIR marks a directory;
    // after other errors, or at depth 64, the entry stays and the final rmdir of the tree fails.
    if (::unlinkat(fd, name.c_str(), 0) == 0 || errno != EISDIR || depth >= kMaxTreeDepth) {
      continue;
    }
    // O_NOFOLLOW keeps the walk inside the tree even if the entry has become a link since the
    // unlink.
    int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub >= 0) EmptyDirectory(sub, depth + 1);
    ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
  }
  closedir(dir);
}

}  // namespace

bool RemoveDirectoryTree(const std::string& host_path) {
  int fd = ::open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) EmptyDirectory(fd, 0);
  bool removed = ::rmdir(host_path.c_str()) == 0 || errno == ENOENT;
  DistrustDirectoryListings();
  return removed;
}

}  // namespace zpm
