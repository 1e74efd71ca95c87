// binkd as its package installs it: the configuration file zpminit reads when
// --binkd is not given, and the user and group binkd's systemd unit runs it as.
// Every place lies below a root: "/", or ZPMINIT_ROOT for a copy of a system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zpm::init {

inline constexpr std::string_view kRootVariable = "ZPMINIT_ROOT";

// The root of the system's files: ZPMINIT_ROOT, else "/"; always with a trailing "/".
std::string SystemRoot();

// binkd's configuration files as the packages install them, Debian's first.
std::vector<std::string> BinkdConfigCandidates(const std::string& root);

// The first candidate that exists, readable or not (a file that cannot be read is
// said so rather than passed over); empty when there is none.
std::string FindBinkdConfig(const std::string& root);

struct BinkdService {
  std::string user, group;  // empty when the unit names none
  std::string unit;         // the unit file read; empty when there is none
};

// User= and Group= of binkd.service (a local unit before the package's), then of its
// drop-ins in /etc/systemd/system/binkd.service.d/ in name order, the last one winning.
BinkdService ReadBinkdService(const std::string& root);

}  // namespace zpm::init
