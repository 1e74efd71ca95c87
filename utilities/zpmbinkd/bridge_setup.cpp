/*
 * Fills a BridgeSetup step by step: binkd's configuration, then the task manager's files, then the
 * mailer directory. The order counts, because the pid-file's name found in the first step goes
 * into the line names made in the second. What makes a start impossible ends the reading with an
 * error, while what can be done without becomes a note and the reading goes on.
 */
#include "utilities/zpmbinkd/bridge_setup.h"

#include <algorithm>

#include "foundation/config/config_loader.h"
#include "foundation/peers/binkd_config.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/task_status_names.h"
#include "foundation/records/task_status_record.h"
#include "platform/base/environment.h"
#include "platform/files/dos_path.h"
#include "platform/process/run_time_error.h"

namespace zpm {
namespace {

// binkd logs its sessions at level 2.
constexpr int kSessionLogLevel = 2;

bool Fail(BridgeSetupResult& result, std::string error) {
  result.error = std::move(error);
  return false;
}

// The log and pid-file lines; binkd resolves relative names from its own working
// directory, which zpmbinkd cannot know.
bool TakeBinkdConfig(const BridgeOptions& options, BridgeSetupResult& result) {
  BridgeSetup& setup = result.setup;
  BinkdReadResult read = ReadBinkdConfig(options.config);
  if (!read.read) return Fail(result, read.error);
  const BinkdConfig& binkd = read.config;
  // With --once the log is already FILE, set by ReadBridgeSetup, so the configuration's log line
  // is neither needed nor taken.
  if (options.once.empty()) {
    if (binkd.log.empty()) return Fail(result, options.config + " has no log line");
    if (!binkd.log.starts_with('/')) {
      return Fail(result, options.config + ": the log '" + binkd.log + "' is not absolute");
    }
    setup.log = binkd.log;
  }
  // Level 0 or 1 gets the note and the start goes on; a negative level gets none.
  if (binkd.loglevel >= 0 && binkd.loglevel < kSessionLogLevel) {
    setup.notes.push_back(options.config + ": loglevel " + std::to_string(binkd.loglevel) +
                          " logs no sessions; they are logged from loglevel 2 on");
  }
  // A missing name fails this test just as a relative one does. pid_file then stays empty, and
  // Bridge::BinkdRuns goes by the session table instead.
  if (binkd.pid_file.starts_with('/')) {
    setup.pid_file = binkd.pid_file;
  } else {
    setup.notes.push_back(options.config +
                          " names no absolute pid-file: binkd counts as running from the "
                          "BEGIN line of its log until its process ends");
  }
  return true;
}

// The first $[NAME] macro of name whose variable is not set here; empty for none.
std::string UnsetMacroIn(const std::string& name) {
  // In "$[ZP]X$[FOO]" the first macro has at 0 and end 4, which gives "ZP"; the search goes on at
  // 2 and finds "$[FOO]". An opening without a "]" ends it, since no later macro could be closed
  // either.
  for (size_t at = name.find("$["); at != std::string::npos; at = name.find("$[", at + 2)) {
    size_t end = name.find(']', at);
    if (end == std::string::npos) break;
    std::string variable = name.substr(at + 2, end - at - 2);
    // PADNODE and PADTASK pass without a look at the environment. A variable that is set but empty
    // counts as not set.
    if (variable != "PADNODE" && variable != "PADTASK" && GetEnv(variable).empty()) {
      return variable;
    }
  }
  return "";
}

// The first such macro in the names zpmbinkd makes for its lines. zpmgr, where it is
// set, would look for other files, and the name would fall back to the root directory.
std::string UnsetMacro(const std::vector<TaskStatusRecord>& records, const BridgeSetup& setup,
                       const std::string& semaphore_directory) {
  // The records are made with the same calls as in NamesOfLines, so that the names checked here
  // are the ones used there. Change both together.
  TaskStatusRecord default_record = DefaultRecordOf(records, semaphore_directory);
  for (int node = setup.first_line; node <= setup.last_line; ++node) {
    TaskStatusRecord record = NodeRecordOf(records, default_record, node, semaphore_directory);
    for (StringField field : {task_status_field::kMailerAlive, task_status_field::kMailSession}) {
      if (std::string unset = UnsetMacroIn(record.Get(field)); !unset.empty()) return unset;
    }
  }
  return "";
}

bool TakeManagerFiles(const BridgeOptions& options, const std::string& home,
                      BridgeSetupResult& result) {
  BridgeSetup& setup = result.setup;
  Configuration config;
  ConfigLoadResult loaded = LoadManagerSetup(home, config);
  if (!loaded.ok) return Fail(result, loaded.message);
  // 0 can only mean that --lines was not given, as ReadLines refuses a first line below 1.
  setup.first_line = options.first_line > 0 ? options.first_line : 1;
  // At least one line is kept, even if the setup shows none.
  setup.last_line =
      options.first_line > 0 ? options.last_line : std::max(1, NodeLinesShown(config.record));
  std::string semaphores = AsDirectory(config.record.Get(cfg::kSemaphore1));
  std::string status_file = AsDirectory(home) + std::string(kTaskStatusFileName);
  std::optional<std::vector<TaskStatusRecord>> records;
  // A read that throws and one that gives no value end alike: records stays empty, a note is added
  // and the built-in names serve.
  try {
    records = ReadTaskStatusFile(status_file, kFileOpenAttempts);
  } catch (const RunTimeError&) {
  }
  if (!records) {
    setup.notes.push_back("Unable to read '" + status_file + "': the built-in names are used");
  }
  std::vector<TaskStatusRecord> found = records.value_or(std::vector<TaskStatusRecord>{});
  // Needs first_line and last_line, set above. With no records read it checks the built-in names.
  if (std::string unset = UnsetMacro(found, setup, semaphores); !unset.empty()) {
    return Fail(result, status_file + " names $[" + unset +
                            "], which is not set: start zpmbinkd with the environment zpmgr has");
  }
  // pid_file is empty when binkd's configuration was not read; no line's alive file is then taken
  // for binkd's.
  setup.lines = NamesOfLines(found, semaphores, setup.first_line, setup.last_line, setup.pid_file);
  return true;
}

// zpmgr's mailer directory: BL.SYS's system directory, BL.SYS read from ZP.
void TakeMailerDirectory(BridgeSetup& setup) {
  std::string zp = GetEnv("ZP");
  if (zp.empty()) {
    // The directory stays empty, which makes LastCalls::Count drop every session.
    setup.notes.push_back("ZP is not set: no last-call files for zpmgr's recent activity");
    return;
  }
  BlSysResult bl = ReadBlSys(AsDirectory(zp));
  // Without a usable BL.SYS, ZP's own directory serves. LastCalls puts the file name straight
  // after this text, so it has to end in a separator.
  setup.mailer_directory = bl.ok ? bl.bl_sys.system_directory : AsDirectory(zp);
}

}  // namespace

BridgeSetupResult ReadBridgeSetup(const BridgeOptions& options, const std::string& home) {
  BridgeSetupResult result;
  result.setup.log = options.once;
  // False only for --once without --config. With both, the configuration is still read for its
  // pid-file and loglevel.
  bool binkd = options.once.empty() || options.config_given;
  if (binkd && !TakeBinkdConfig(options, result)) return result;
  result.ok = TakeManagerFiles(options, home, result);
  if (result.ok && options.once.empty()) TakeMailerDirectory(result.setup);
  return result;
}

}  // namespace zpm
