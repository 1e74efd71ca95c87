// Where the setup program finds the manager's and the mailer's directories.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

struct SetupDirectories {
  std::string home;    // ZPMGR, else the program's own directory; ends in a separator
  std::string mailer;  // ZP, ending in a separator; empty when ZP is not set
};

// program_directory is the directory of the running program file. The names keep
// the case they were written in (look-ups are case-blind anyway).
SetupDirectories FindSetupDirectories(std::string_view program_directory);

}  // namespace zpm
