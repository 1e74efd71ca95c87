// Where the programs that find the task manager's directory by themselves (zpmcfg,
// zpmnlc) look for SETUP.MGR and its companions.
#pragma once

#include <string>

namespace zpm {

// ZPMGR when it is set, else the current directory (where the sysop started the
// program); never the directory of the program file, which for an installed program
// is /usr/bin. Without a closing separator; empty only when neither can be told.
std::string HomeDirectory();

}  // namespace zpm
