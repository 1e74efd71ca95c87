/*
 * Answers questions about a path from stat and access alone. The access checks go by the real user
 * and group ids, not the effective ones.
 */
#include "platform/files/file_status.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zpm {

FileKind KindOfFile(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0) {
    // Only an I/O error counts as unreadable; other failures, such as a directory that may not be
    // searched, count as missing.
    return errno == EIO ? FileKind::kUnreadable : FileKind::kMissing;
  }
  if (S_ISREG(st.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(st.st_mode)) return FileKind::kDirectory;
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return FileKind::kDevice;
  return FileKind::kOther;
}

bool MayExecute(const std::string& host_path) { return ::access(host_path.c_str(), X_OK) == 0; }

bool MayCreateFilesIn(const std::string& host_directory) {
  // Making an entry takes search permission as well as write permission.
  return ::access(host_directory.c_str(), W_OK | X_OK) == 0;
}

bool OthersMayAccess(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0) return false;
  // 0600 gives false, 0640 true.
  return (st.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

}  // namespace zpm
