/*
 * Pairs each record file with a check for a kept copy and a function that writes a new one. The
 * records that depend on the plan are built first, all through the same PathStore, so its map
 * holds their drive letters by the time the list is returned. No file is checked or written until
 * those functions are called.
 */
#include "utilities/zpminit/record_files.h"

#include "foundation/config/config_loader.h"
#include "foundation/config/config_writer.h"
#include "utilities/zpminit/installation_records.h"

namespace zpm::init {
namespace {

// A kept file counts as valid when zpmgr could start with it.
bool BlSysUsable(const std::string& name) {
  // ReadBlSys is given the directory, so the name is cut off and the slash stays: /zpm/BL.SYS
  // becomes /zpm/.
  return ReadBlSys(name.substr(0, name.rfind('/') + 1)).ok;
}

bool SetupUsable(const std::string& name) {
  ConfigRecord record;
  return ReadConfiguration(name, LoadForm::kStartup, record).ok;
}

bool EventsUsable(const std::string& name) {
  // A list that reads well but has no default event fails too; the && keeps a failed read from
  // being dereferenced.
  auto events = ReadEventFile(name);
  return events && FindDefaultEvent(*events).has_value();
}

bool TaskStatusUsable(const std::string& name) {
  auto records = ReadTaskStatusFile(name);
  return records && !records->empty();
}

bool AnyNodelistList(const std::string&) { return true; }  // any length is read

}  // namespace

std::vector<InstallationFile> RecordFiles(const InstallationPlan& plan, PathStore& store) {
  // The order of these three calls decides which directory gets which drive letter.
  BlSys bl_sys = PlannedBlSys(plan, store);
  ConfigRecord config = PlannedConfiguration(plan, store);
  std::vector<TaskStatusRecord> statuses = PlannedTaskStatus(plan, store);
  // The writers capture their records by value, since they run after these locals are gone.
  return {
      {"BL.SYS", BlSysUsable,
       [bl_sys](const std::string& name) { return WriteBlSys(name, bl_sys); }},
      {"SETUP.MGR", SetupUsable,
       [config](const std::string& name) { return WriteConfiguration(name, config).ok; }},
      {"EVENT.MGR", EventsUsable,
       [](const std::string& name) { return WriteEventFile(name, PlannedEvents()); }},
      {std::string(kTaskStatusFileName), TaskStatusUsable,
       [statuses](const std::string& name) { return WriteTaskStatusFile(name, statuses); }},
      {"NODELIST.MGR", AnyNodelistList,
       [](const std::string& name) { return WriteNodelistFile(name, PlannedNodelists()); }},
  };
}

}  // namespace zpm::init
