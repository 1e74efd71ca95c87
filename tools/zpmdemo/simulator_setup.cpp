/*
 * Builds a SimulatorSetup from the files of an installed task manager. LoadSimulatorSetup loads
 * the configuration and then BL.SYS, giving up with a message when either fails, and fills the
 * setup in an order that matters: semaphore1 comes before the nodes, whose names may be placed
 * under it, and own_address before the remotes, which leave that address out. The helpers for the
 * semaphore records and the nodelist report no failure of their own.
 */
#include "tools/zpmdemo/simulator_setup.h"

#include <algorithm>

#include "foundation/config/config_loader.h"
#include "foundation/nodelist/nodelist_index.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/task_status_record.h"
#include "foundation/text/macros.h"
#include "platform/base/environment.h"
#include "platform/files/dos_path.h"
#include "tools/zpmdemo/demo_layout.h"

namespace zpm::demo {
namespace {

namespace f = task_status_field;

// Lets callers append a file name directly: "C:\SEM" becomes "C:\SEM\", and an empty directory
// becomes "\".
std::string WithSeparator(std::string directory) {
  if (directory.empty() || !IsSeparator(directory.back())) directory += '\\';
  return directory;
}

bool UsesTaskMacro(const std::string& name) {
  std::string upper = UpperAscii(name);
  return upper.find("$TASK$") != std::string::npos || upper.find("$[PADTASK]") != std::string::npos;
}

// A semaphore name of node n: the node's record, else the default record, else the
// built-in name; node macros and $[NAME] expanded; Semaphore 1 in front when the
// name has no directory.
std::string NodeSemaphore(const std::vector<TaskStatusRecord>& records, StringField field,
                          std::string_view built_in, int n, const std::string& semaphore1,
                          bool* uses_task = nullptr) {
  std::string name;
  if (auto own = FindTaskStatus(records, static_cast<uint8_t>(n))) name = own->Get(field);
  if (name.empty()) {
    if (auto fallback = FindTaskStatus(records, 0)) name = fallback->Get(field);
  }
  if (name.empty()) name = semaphore1 + std::string(built_in);
  // Asked before the expansion below, which replaces the macro being looked for.
  if (uses_task != nullptr) *uses_task = UsesTaskMacro(name);
  name = UpperAscii(ExpandEnvironment(ExpandNode(name, n)));
  // The built-in name got its directory above, so this prefix is for configured names without one.
  if (SplitPath(name).dir.empty()) name = semaphore1 + name;
  return name;
}

std::vector<SimulatedNode> Nodes(const ConfigRecord& record, const std::string& manager,
                                 const std::string& semaphore1) {
  std::vector<TaskStatusRecord> records;
  // An unreadable file leaves the records empty, and the names then fall through to the built-in
  // ones.
  if (auto read = ReadTaskStatusFile(manager + std::string(kTaskStatusFileName))) records = *read;
  int count = NodeLinesShown(record);
  std::vector<SimulatedNode> nodes;
  for (int n = 1; n <= count; ++n) {
    SimulatedNode node;
    node.node = n;
    bool uses_task = false;
    node.alive =
        NodeSemaphore(records, f::kMailerAlive, "BLALIVE.$TASK$", n, semaphore1, &uses_task);
    // The alive name alone decides the numbering: with a task macro tasks count from 0, so node 3
    // is task 2; without one the task is the node number.
    node.task = uses_task ? n - 1 : n;
    node.asleep = NodeSemaphore(records, f::kMailerAsleep, "BLFROZEN.$TASK$", n, semaphore1);
    node.user_online =
        NodeSemaphore(records, f::kUserOnlineSemaphore, "RABUSY.$NODE$", n, semaphore1);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

std::vector<RemoteSystem> Remotes(const std::string& nodelist, const FidoAddress& own) {
  std::vector<RemoteSystem> remotes;
  NodelistIndex index = OpenNodelistIndex(nodelist);
  while (NextEntry(index)) {
    FidoAddress address = CurrentAddress(index);
    if (address == own || address.node == 0) continue;  // ourselves and coordinators
    // Must come before EntryField, which takes its fields from the line read here; skipped entries
    // never get this far.
    ReadEntryLine(index);
    remotes.push_back({address, EntryField(index, 1), EntryField(index, 2)});
  }
  CloseNodelistIndex(index);
  return remotes;
}

}  // namespace

std::optional<SimulatorSetup> LoadSimulatorSetup(std::string* error) {
  std::string manager(path::kManager);
  Configuration config;
  std::string bbs = WithSeparator(UpperAscii(GetEnv("RA")));
  ConfigLoadResult loaded =
      LoadConfiguration(manager + "SETUP.MGR", LoadForm::kStartup, bbs, config);
  if (!loaded.ok) {
    *error = loaded.message;
    return std::nullopt;
  }
  BlSysResult bl = ReadBlSys(std::string(path::kMailer));
  if (!bl.ok) {
    *error = bl.message;
    return std::nullopt;
  }
  const ConfigRecord& record = config.record;
  SimulatorSetup setup;
  setup.semaphore1 = WithSeparator(record.Get(cfg::kSemaphore1));
  setup.inbound = WithSeparator(record.Get(cfg::kInbound));
  setup.mailer = bl.bl_sys.system_directory;
  setup.users_online_file = config.node_info_directory + "USERON.BBS";
  setup.received = config.primary_semaphores[9];  // slot 9: Received
  setup.own_address = bl.bl_sys.akas[0];
  setup.nodes = Nodes(record, manager, setup.semaphore1);
  // The BBS line needs software code 0 and a node that is among those watched; otherwise bbs_node
  // keeps its 0.
  bool remote_access = record.Get(cfg::kBbsSoftware) == 0;
  if (remote_access && kBbsNode <= static_cast<int>(setup.nodes.size())) setup.bbs_node = kBbsNode;
  setup.remotes = Remotes(record.Get(cfg::kNodelist), setup.own_address);
  return setup;
}

}  // namespace zpm::demo
