// The records zpminit writes for a plan: SETUP.MGR, BL.SYS, EVENT.MGR,
// SEMAFORE.MGR and NODELIST.MGR, with every directory in the form that fits its
// field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/config_record.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/event_record.h"
#include "foundation/records/nodelist_list.h"
#include "foundation/records/task_status_record.h"
#include "utilities/zpminit/installation_plan.h"
#include "utilities/zpminit/path_store.h"

namespace zpm::init {

// The names of the batch files in DIRECTORY/batch/ that the configuration runs.
inline constexpr std::string_view kTossMailBatch = "tossmail.bat";
inline constexpr std::string_view kScanMailBatch = "scanmail.bat";
inline constexpr std::string_view kNodelistBatch = "nodelist.bat";

// The installation's own subdirectories, created when missing.
inline constexpr std::string_view kInstallationDirectories[] = {"sem", "tmp", "batch"};

// SETUP.MGR: the defaults of a new configuration, then the plan's paths,
// addresses and programs. No BBS, one node line.
ConfigRecord PlannedConfiguration(const InstallationPlan& plan, PathStore& store);

// BL.SYS: the main AKA and the others, the installation as the mailer
// directory, and the configuration's default colours.
BlSys PlannedBlSys(const InstallationPlan& plan, PathStore& store);

// EVENT.MGR: the @-event, every day around the clock.
std::vector<EventRecord> PlannedEvents();

// SEMAFORE.MGR: the default record, and for binkd a record of node 1 that shows
// it running (its pid file) and names the main AKA in its status texts.
std::vector<TaskStatusRecord> PlannedTaskStatus(const InstallationPlan& plan, PathStore& store);

// NODELIST.MGR: the one default entry.
std::vector<NodelistListEntry> PlannedNodelists();

}  // namespace zpm::init
