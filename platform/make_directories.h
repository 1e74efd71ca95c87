// Creating a directory and the missing directories above it.
#pragma once

#include <string>

namespace zpm {

// Creates host_path and every missing parent (mode 0755 less the umask). True
// when the directory exists afterwards; otherwise *error holds the system's
// reason.
bool MakeDirectories(const std::string& host_path, std::string* error = nullptr);

// True when host_path names an existing directory (symlinks followed).
bool IsDirectory(const std::string& host_path);

// True when something (file, directory, dangling link) has the name host_path.
bool PathExists(const std::string& host_path);

}  // namespace zpm
