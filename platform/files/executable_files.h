// Making a script that a program has written runnable.
#pragma once

#include <string>

namespace zpm {

// Gives the file the modes of a new program file under the process's umask, as a
// compiler's output gets them: rwxr-xr-x under 022, rwx------ under 077; false when
// that fails.
bool MakeExecutable(const std::string& host_path);

}  // namespace zpm
