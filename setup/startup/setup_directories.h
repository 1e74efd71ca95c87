// Where the setup program finds the manager's and the mailer's directories.
#pragma once

#include <string>

namespace zpm {

struct SetupDirectories {
  std::string home;    // ZPMGR, else the current directory; ends in a separator
  std::string mailer;  // ZP, ending in a separator; empty when ZP is not set
};

// The names keep the case they were written in (look-ups are case-blind anyway).
SetupDirectories FindSetupDirectories();

}  // namespace zpm
