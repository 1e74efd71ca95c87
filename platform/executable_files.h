// Programs on disk: where the running program lies, whether a file can be run,
// and making a written script runnable.
#pragma once

#include <string>

namespace zpm {

// The directory of the running program's executable, with a trailing "/"; empty
// when it cannot be found.
std::string OwnExecutableDirectory();

// True when host_path is a regular file that this user may execute.
bool IsExecutableFile(const std::string& host_path);

// Gives the file the modes rwxr-xr-x; false when that fails.
bool MakeExecutable(const std::string& host_path);

}  // namespace zpm
