// Where the running program file lies: DOS programs found their own directory in
// their environment block, a Linux program asks the kernel.
#pragma once

#include <string>

namespace zpm {

// The host path of the running program file; empty when it cannot be told.
std::string RunningProgramPath();
// Its directory with a trailing "/"; empty when it cannot be told.
std::string RunningProgramDirectory();

}  // namespace zpm
