// Where the running program's own executable lies, to find its companion programs
// beside it.
#pragma once

#include <string>

namespace zpm {

// The host directory of the running executable with its closing '/'; empty when the
// host cannot tell.
std::string OwnProgramDirectory();

}  // namespace zpm
