// zpmbinkd's state between binkd's log and the node lines' files: the log's lines
// go into the session table, processes are checked when asked, and Show makes the
// files say what the table holds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/zpmbinkd/bridge_setup.h"
#include "utilities/zpmbinkd/last_calls.h"
#include "utilities/zpmbinkd/line_files.h"
#include "utilities/zpmbinkd/session_table.h"

namespace zpm {

// Whether a process runs; null when only the log tells (--once).
using ProcessProbe = std::function<bool(long pid)>;

class Bridge {
 public:
  // last_calls null: no session is counted (--once).
  Bridge(const BridgeSetup& setup, LineFiles& files, ProcessProbe probe,
         LastCalls* last_calls = nullptr);

  void Line(std::string_view line);
  // True when a line since the last check began or ended a binkd: it may have started
  // or stopped, so the processes should be looked at now.
  bool ProcessesChanged() const { return processes_changed_; }
  // Sessions and binkds whose process has gone end; binkd's pid-file is read.
  void CheckProcesses();
  // From now on the sessions that end are counted in the last-call files: those that
  // ended in the part of the log read at the start were counted by an earlier run.
  void StartCounting() { counting_ = true; }
  // Counts the sessions that ended, then makes the files say what the table holds.
  void Show();

  bool BinkdRuns() const;
  const SessionTable& table() const { return table_; }

 private:
  std::optional<long> PidFileProcess() const;

  const BridgeSetup& setup_;
  LineFiles& files_;
  ProcessProbe probe_;
  LastCalls* last_calls_;
  SessionTable table_;
  bool counting_ = false;
  bool pid_file_process_runs_ = false;
  bool processes_changed_ = false;
};

}  // namespace zpm
