// Everything zpminit is going to write, worked out from the command line and
// the peers' configuration files before a single file is touched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/text/fido_address.h"
#include "utilities/zpminit/init_options.h"

namespace zpm::init {

// A semaphore file is stored with its directory in a field of 50 characters. Even
// with the directory as a drive letter ("D:\") the name may have no more than 47:
// a longer one (binkd's pid-file or flag) is left out with a note, never cut.
inline constexpr size_t kFileNameFieldMax = 50;
inline constexpr size_t kLongestStoredName = kFileNameFieldMax - 3;

// The masks of the flag line zpminit asks binkd for: the packets, the day-of-week
// bundles, and a nodelist or nodediff that arrives without mail. binkd matches a mask
// against the whole path of the received file in lower case, so a name needs "*/".
inline constexpr std::string_view kFlagMailMasks =
    "*.pkt *.su? *.mo? *.tu? *.we? *.th? *.fr? *.sa?";
inline constexpr std::string_view kFlagNodelistMasks = "*/nodelist.* */nodediff.*";

struct InstallationPlan {
  std::string root;               // absolute host directory, no trailing "/"
  bool binkd = false;             // beside binkd (else stand-alone)
  std::vector<FidoAddress> akas;  // the main AKA first; at most 11
  // Host directories (absolute, with a trailing "/"); sec_inbound empty when
  // the secure sessions use the Inbound too.
  std::string inbound, sec_inbound, nodelist, netmail, outbound;
  // The zones whose files binkd keeps elsewhere than zpmgr would put them beside
  // outbound (a zone of another binkd domain): zone and host directory, no "/" at
  // the end. They become ZPM_OUTBOUND_<zone> in the start script.
  std::vector<std::pair<int, std::string>> zone_outbounds;
  // The flag file that tells zpmgr mail has arrived: its directory and its name
  // as a semaphore name (a wildcard where binkd's name has a "!").
  std::string received_directory, received_name;
  std::string missing_flag_line;  // the binkd line to add; empty when binkd has one
  // When binkd has a flag for mail that a lone nodelist or nodediff does not make:
  // the line that adds them to it; else empty.
  std::string missing_nodelist_flag_line;
  std::string crashmail_config;  // absolute host path; empty without crashmail
  std::string binkd_pid_file;    // binkd's pid-file, when it gives one
  // binkd's configuration for zpmbinkd (start-zpmbinkd); empty when binkd writes no
  // log it can follow.
  std::string bridge_config;
  std::string name, sysop, location, flags;
  int max_bps = 0;
  // When binkd runs as another user: that user and its group, who share the flag
  // directory, the inbounds and the outbound with us. Empty when binkd runs as we do.
  std::string binkd_user, binkd_group;
  bool binkds_nodelist = false;         // the nodelist directory is the one binkd's hook reads
  std::vector<std::string> files_read;  // the peers' configuration files, in reading order
  std::vector<std::string> notes;       // for the sysop: what was assumed or left out
};

struct PlanResult {
  int exit_code = kExitDone;  // kExitPeerConfig when a configuration cannot be used
  std::string error;
  InstallationPlan plan;
};

// current_directory makes relative names on the command line absolute. Without
// --binkd and --address, binkd's configuration is looked for below root (see
// binkd_service.h), as is the unit that says which user runs binkd.
PlanResult MakeInstallationPlan(const InitOptions& options, const std::string& current_directory,
                                const std::string& root = "/");

// The semaphore directory of the installation (Semaphore 1), as a host path.
std::string SemaphoreDirectory(const InstallationPlan& plan);

}  // namespace zpm::init
