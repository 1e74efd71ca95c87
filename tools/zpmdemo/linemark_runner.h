// Running the real LINEMARK program for the simulated BBS caller.
#pragma once

#include <string>

#include "tools/zpmdemo/simulator.h"

namespace zpm::demo {

// The LINEMARK found along PATH, else the one built beside this program
// (build/utilities/linemark); its output goes to root/linemark.log.
LinemarkRunner LinemarkRunnerFor(const std::string& root);

// Runs program with the arguments, output appended to log_file; true on exit code 0.
bool RunLinemark(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& log_file);

}  // namespace zpm::demo
