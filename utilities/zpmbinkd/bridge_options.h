// The command line of zpmbinkd: [--config FILE] [--lines FIRST-LAST] [--once FILE],
// -h/--help and --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zpm {

// Debian's binkd reads this file unless it is told another.
inline constexpr const char* kDefaultBinkdConfig = "/etc/binkd/binkd.cfg";

struct BridgeOptions {
  bool help = false;
  bool version = false;
  std::string config = kDefaultBinkdConfig;
  bool config_given = false;
  int first_line = 0;  // 0: node 1 up to the lines the status screen shows
  int last_line = 0;
  std::string once;  // --once: the log to read to its end
};

// No value, with *error set, for a command line that cannot be used.
std::optional<BridgeOptions> ParseBridgeOptions(const std::vector<std::string>& arguments,
                                                std::string* error);

// The usage text, for -h and after a bad command line.
std::string BridgeUsage();

}  // namespace zpm
