// Where the running program's file lies, for the files installed beside it.
#pragma once

#include <string>

namespace zpm {

// The host directory of the running program, ending in "/"; empty when it
// cannot be told.
std::string RunningProgramDirectory();

}  // namespace zpm
