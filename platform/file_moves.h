// Renaming and removing files by their DOS-style names, and where the running
// program lies: the few whole-file operations the nodelist compiler needs.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// Renames from to to, replacing a file of that name at once (POSIX rename); false
// with *error set to the DOS error code when it fails.
bool RenameFile(std::string_view from, std::string_view to, int* error = nullptr);
// Removes a file; false when it could not be removed (a missing file included).
bool RemoveFile(std::string_view name);
// Creates a directory (mode 0755); true when it exists afterwards.
bool MakeDirectory(std::string_view name);
// Removes an empty directory.
bool RemoveDirectory(std::string_view name);
// The directory of the running program's executable with a trailing "/", or an
// empty string when the system does not tell.
std::string RunningProgramDirectory();

}  // namespace zpm
