// Changes to the host's directory tree that need no open file: removing a file and
// making a directory.
#pragma once

#include <string>

namespace zpm {

// Removes the file; true when it is gone afterwards (removed, or never there).
bool RemoveFile(const std::string& host_path);

// Makes one directory (its parent must exist); false when it could not be made,
// also when something of that name exists already.
bool MakeDirectory(const std::string& host_path);

}  // namespace zpm
