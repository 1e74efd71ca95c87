// The shell scripts zpminit writes: the batch files the configuration runs
// (crashmail and the nodelist compiler), the start script that sets the environment
// and starts zpmgr, and the one that starts zpmbinkd in the same environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/zpminit/installation_plan.h"
#include "utilities/zpminit/path_store.h"

namespace zpm::init {

inline constexpr std::string_view kStartScript = "start-zpmgr";
inline constexpr std::string_view kBridgeScript = "start-zpmbinkd";

struct ScriptFile {
  std::string relative;  // below the installation directory
  std::string text;
  bool executable = true;
};

// The batch files in DIRECTORY/batch/: tossing and scanning with crashmail
// (when it is configured) and the nodelist update with zpmnlc (the program as
// it is to be run).
std::vector<ScriptFile> PlannedBatchFiles(const InstallationPlan& plan, const std::string& zpmnlc);

// The start script: ZP, ZPMGR, ZPM_OUTBOUND and the drive map, then the loop that
// runs zpmgr (the program as it is to be run) with the script's arguments and acts
// on its errorlevels.
ScriptFile PlannedStartScript(const InstallationPlan& plan, const PathStore& store,
                              const std::string& zpmgr);

// The script that starts zpmbinkd (the program as it is to be run) in the same
// environment, for binkd's configuration; none when the plan has no bridge_config.
std::optional<ScriptFile> PlannedBridgeScript(const InstallationPlan& plan, const PathStore& store,
                                              const std::string& zpmbinkd);

// The errorlevels file the start script's loop reads (not executable).
ScriptFile PlannedErrorlevels();

}  // namespace zpm::init
