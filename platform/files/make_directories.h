// Creating a directory and the missing directories above it.
#pragma once

#include <string>

namespace zpm {

// Creates host_path and every missing parent (mode 0755 less the umask). True when
// the directory exists afterwards; otherwise *error holds the system's reason.
bool MakeDirectories(const std::string& host_path, std::string* error = nullptr);

}  // namespace zpm
