// The usage text of "ZPMCFG -?", -h and --help: the DOS program's, with the name it
// has here and the options every program of the suite answers.
#pragma once

#include <string>
#include <vector>

namespace zpm {

// "ZenoPost Task Manager SETUP " and the version.
std::string SetupTitle();

// The usage text as plain lines, each at its row (blank lines between) and indented
// to its column, for standard output.
std::vector<std::string> SetupUsageLines();

}  // namespace zpm
