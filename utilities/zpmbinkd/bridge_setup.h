// What zpmbinkd works with, gathered before it touches a file: binkd's log and
// pid-file from binkd's configuration, and the node lines' names from the task
// manager's SETUP.MGR and SEMAFORE.MGR, read as the monitor reads them.
#pragma once

#include <string>
#include <vector>

#include "utilities/zpmbinkd/bridge_options.h"
#include "utilities/zpmbinkd/line_names.h"

namespace zpm {

struct BridgeSetup {
  std::string log;       // binkd's log (or the --once file), a host path
  std::string pid_file;  // binkd's pid-file; empty when binkd names none
  int first_line = 1;
  int last_line = 1;
  std::vector<LineNames> lines;
  // Where the last-call files go (BL.SYS's system directory, from ZP); empty: none
  // (and none with --once, which counts no session).
  std::string mailer_directory;
  std::vector<std::string> notes;  // told once at the start
};

struct BridgeSetupResult {
  bool ok = false;
  std::string error;
  BridgeSetup setup;
};

// home is the task manager's directory (ZPMGR, else the current directory). binkd's
// configuration is read unless --once is given without --config.
BridgeSetupResult ReadBridgeSetup(const BridgeOptions& options, const std::string& home);

}  // namespace zpm
