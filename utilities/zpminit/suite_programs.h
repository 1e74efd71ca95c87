// Finding the suite's other programs (zpmgr, zpmnlc) from zpminit: beside it
// when it is installed, in their folders of the build tree, else along PATH.
#pragma once

#include <string>
#include <string_view>

namespace zpm::init {

// The absolute path of the program, or empty when it is nowhere to be found.
// build_folder is the program's folder in the build tree ("manager",
// "utilities").
std::string FindSuiteProgram(std::string_view name, std::string_view build_folder);

// The program as a script should run it: the found path, else the bare name for
// a PATH look-up when the script runs.
std::string SuiteProgramForScript(std::string_view name, std::string_view build_folder);

}  // namespace zpm::init
