/*
 * Compares device and inode taken from the open descriptors, so renaming either file in the
 * meantime does not affect the answer.
 */
#include "platform/files/file_identity.h"

#include <sys/stat.h>

namespace zpm {

bool IsSameFile(const DosFile& a, const DosFile& b) {
  struct stat sa {};
  struct stat sb {};
  if (!a.is_open() || !b.is_open() || fstat(a.fd(), &sa) != 0 || fstat(b.fd(), &sb) != 0) {
    return false;
  }
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace zpm
