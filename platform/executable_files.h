// Making a script that a program has written runnable.
#pragma once

#include <string>

namespace zpm {

// Gives the file the modes rwxr-xr-x; false when that fails.
bool MakeExecutable(const std::string& host_path);

}  // namespace zpm
