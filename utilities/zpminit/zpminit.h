// zpminit: creates or completes a task manager installation beside binkd and
// crashmail, or a stand-alone one for a given address.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zpm::init {

// Runs zpminit with its arguments (without the program name); the exit code.
int RunZpminit(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace zpm::init
