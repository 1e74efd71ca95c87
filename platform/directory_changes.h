// Making directories and removing files by their DOS-style names, for writers that
// keep files of their own in another program's directory (the mailer's outbound).
#pragma once

#include <string_view>

namespace zpm {

// Creates the directory (its parent must exist); true when it exists afterwards.
bool MakeDirectory(std::string_view dos_name);

// Removes one file; false when it could not be removed (or was not there).
bool RemoveFile(std::string_view dos_name);

}  // namespace zpm
