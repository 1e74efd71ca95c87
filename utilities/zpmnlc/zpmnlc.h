// The program zpmnlc: its command line, the directories it works in and the update.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zpm {

// Runs zpmnlc and returns its errorlevel (0 index current, 1 nothing compiled or a
// delivered file refused, 2 bad command line). program_directory stands in for the
// task manager's directory when ZPMGR is not set.
int RunZpmnlc(const std::vector<std::string>& arguments, const std::string& program_directory,
              std::ostream& out);

}  // namespace zpm
