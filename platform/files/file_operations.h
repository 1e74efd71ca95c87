// Changes to the host's directory tree that need no open file: removing and renaming
// a file, making and removing a directory.
#pragma once

#include <string>

namespace zpm {

// Removes the file; true when it is gone afterwards (removed, or never there).
bool RemoveFile(const std::string& host_path);

// Makes one directory (its parent must exist); false when it could not be made,
// also when something of that name exists already.
bool MakeDirectory(const std::string& host_path);

// Renames from to to (host paths), replacing a file of that name at once; false with
// *error set to the DOS error code when it fails.
bool RenameFile(const std::string& from, const std::string& to, int* error = nullptr);
// Removes an empty directory.
bool RemoveDirectory(const std::string& host_path);
// Removes a directory of our own with everything in it, whatever another program left
// there (hidden files, subdirectories, links: a link is removed, never followed);
// true when it is gone afterwards.
bool RemoveDirectoryTree(const std::string& host_path);

}  // namespace zpm
