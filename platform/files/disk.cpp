/*
 * Multiplies the blocks open to unprivileged users by the fragment size; a failing statvfs gives
 * -1, like a missing drive.
 */
#include "platform/files/disk.h"

#include <sys/statvfs.h>

#include "platform/files/dos_path.h"

namespace zpm {

int64_t DriveFreeBytes(char letter) {
  if (!DriveExists(letter)) return -1;
  struct statvfs vfs {};
  if (statvfs(DriveDirectory(letter)->c_str(), &vfs) != 0) return -1;
  return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

}  // namespace zpm
