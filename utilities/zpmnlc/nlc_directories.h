// Where zpmnlc works when the command line does not say: the Nodelist and inbound
// directories of SETUP.MGR in the task manager's directory.
#pragma once

#include <string>
#include <vector>

namespace zpm {

struct NlcDirectories {
  bool ok = false;
  std::string problem;
  std::string nodelist;
  std::vector<std::string> inbound;  // Inbound, SecInbound, AltInbound when set
};

// The manager's directory is ZPMGR when set, else the current directory.
NlcDirectories DirectoriesFromSetup();

}  // namespace zpm
