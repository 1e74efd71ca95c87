// zpminit's command line, its usage text and its exit codes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/text/fido_address.h"

namespace zpm::init {

// Exit codes, as the manual page documents them.
enum ExitCode : int {
  kExitDone = 0,        // the installation is complete
  kExitIncomplete = 1,  // a file or directory could not be made, or a kept file is damaged
  kExitUsage = 2,       // bad command line
  kExitPeerConfig = 3,  // binkd's or crashmail's configuration cannot be used
  kExitNodelist = 4,    // everything written, but the nodelist could not be compiled
};

struct InitOptions {
  std::string binkd;                   // --binkd FILE
  std::string crashmail;               // --crashmail FILE
  std::string nodelist;                // --nodelist DIR
  std::optional<FidoAddress> address;  // --address zone:net/node
  bool force = false;
  std::string directory;  // the installation
  bool help = false;
};

struct ParsedOptions {
  bool ok = false;
  std::string error;  // for "zpminit: <error>"
  InitOptions options;
};

ParsedOptions ParseInitOptions(const std::vector<std::string>& arguments);

// The text of -h/--help.
std::string InitUsageText();

}  // namespace zpm::init
