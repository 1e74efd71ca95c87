// The setup program's command line: "ZPMCFG [command] [switches]".
#pragma once

#include <string>
#include <vector>

namespace zpm {

struct SetupOptions {
  bool import = false;      // IMPORT: import from the mailer, save, end
  bool no_shadow = false;   // -Noshadow
  bool no_timer = false;    // -Notimer
  bool mono = false;        // -Mono: draw without colours
  bool usage = false;       // -? or ?
  std::string config_file;  // -C: / -CONFIG:, as typed; empty: the home directory's
};

// Reads the first ten parameters; later ones, and unknown ones, are ignored.
// Keywords are compared without regard to case and as prefixes of the given length
// (-NOSHADOWS counts as -NOSHADOW); a switch starts with "-" or "/".
SetupOptions ParseSetupCommandLine(const std::vector<std::string>& parameters);

}  // namespace zpm
