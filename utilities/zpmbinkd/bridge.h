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
#include "utilities/zpmbinkd/line_files.h"
#include "utilities/zpmbinkd/session_table.h"

namespace zpm {

// Whether a process runs; null when only the log tells (--once).
using ProcessProbe = std::function<bool(long pid)>;

class Bridge {
 public:
  Bridge(const BridgeSetup& setup, LineFiles& files, ProcessProbe probe);

  void Line(std::string_view line);
  // True when a line since the last check began or ended a process: binkd may have
  // started or stopped, so the processes should be looked at now.
  bool ProcessesChanged() const { return processes_changed_; }
  // Sessions and binkds whose process has gone end; binkd's pid-file is read.
  void CheckProcesses();
  // Makes the files say what the table holds.
  void Show();

  bool BinkdRuns() const;
  const SessionTable& table() const { return table_; }

 private:
  std::optional<long> PidFileProcess() const;

  const BridgeSetup& setup_;
  LineFiles& files_;
  ProcessProbe probe_;
  SessionTable table_;
  bool pid_file_process_runs_ = false;
  bool processes_changed_ = false;
};

}  // namespace zpm
