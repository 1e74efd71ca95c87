// The program zpmnlc: its command line, the directories it works in and the update.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zpm {

// Runs zpmnlc and returns its errorlevel (0 index current, 1 nothing compiled or a
// delivered file refused, 2 bad command line). Without --nodelist the directories come
// from SETUP.MGR in the task manager's directory: ZPMGR, else the current directory.
int RunZpmnlc(const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace zpm
