// Creates or refreshes a demo installation: the mailer directory with BL.SYS and a
// nodelist, the manager directory with SETUP.MGR, EVENT.MGR and SEMAFORE.MGR, the
// batch files and the other directories. Re-running is safe: a file that is there
// and readable is kept as the sysop left it; a damaged one is set aside under a new
// name and written afresh; a missing one is created.
#pragma once

#include <string>
#include <vector>

#include "foundation/config/config_record.h"

namespace zpm::demo {

struct InstallReport {
  bool ok = true;
  std::vector<std::string> lines;  // one per step, for the terminal
};

// root is the installation's absolute host directory; the demo environment
// (UseDemoEnvironment) must be in place.
InstallReport InstallDemo(const std::string& root);

// The demo's settings applied to a new configuration.
ConfigRecord DemoConfiguration();

}  // namespace zpm::demo
