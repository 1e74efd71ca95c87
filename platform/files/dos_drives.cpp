/*
 * Maps the DOS root and the drive letters to host directories named by environment variables, with
 * the root standing in for an unmapped drive.
 */
#include "platform/files/dos_drives.h"

#include <sys/stat.h>

#include "platform/base/environment.h"
#include "platform/files/dos_names.h"

namespace zpm {

std::string RootDirectory() {
  // Trailing slashes go but a lone "/" stays: "/srv//" becomes "/srv".
  std::string root = GetEnv("ZPM_ROOT");
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root.empty() ? std::string("/") : root;
}

std::optional<std::string> DriveDirectory(char letter) {
  char upper = UpperAscii(letter);
  if (upper < 'A' || upper > 'Z') return std::nullopt;
  std::string mapped = GetEnv(std::string("ZPM_DRIVE_") + upper);
  return mapped.empty() ? RootDirectory() : mapped;
}

bool DriveExists(char letter) {
  auto dir = DriveDirectory(letter);
  struct stat st {};
  return dir && stat(dir->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace zpm
