// Where DOS names start on the host: the directory that stands for the root and the
// directories that stand for the drive letters.
#pragma once

#include <optional>
#include <string>

namespace zpm {

// The host directory that stands for "/": ZPM_ROOT when set, else "/".
std::string RootDirectory();

// The host directory that stands for drive letter (A..Z, either case): ZPM_DRIVE_X
// when set, else the root. No value for a character that is not a letter.
std::optional<std::string> DriveDirectory(char letter);
// A drive exists when its directory does.
bool DriveExists(char letter);

}  // namespace zpm
