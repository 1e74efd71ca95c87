// A task manager around the monitor for tests: a temporary tree with the Semaphore 1,
// manager, mailer, node information, nodelist and temporary directories, a headless
// screen on a fake clock, a log file that admits every line, and a program end that
// only records the errorlevel.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/launch/launcher.h"
#include "foundation/records/task_status_record.h"
#include "foundation/run/log.h"
#include "manager/context/manager_context.h"
#include "manager/context/signals.h"
#include "manager/monitor/task_monitor.h"
#include "manager/state/manager_state.h"
#include "platform/terminal/cp437.h"
#include "tests/support/recording_log_window.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {

class RecordingEnd : public ProgramEnd {
 public:
  void End(int errorlevel) override { errorlevels.push_back(errorlevel); }
  std::vector<int> errorlevels;
};

class MonitorFixture : public ::testing::Test {
 protected:
  MonitorFixture() {
    for (const char* d : {"sem", "mgr", "zp", "bbs", "nodelist", "tmp"}) dir.MakeDir(d);
    ConfigRecord& r = state.config.record;
    r.Set(cfg::kDisplayInfo, 1);
    r.Set(cfg::kVisibleNodes, 4);
    r.Set(cfg::kActiveNodes, 4);
    r.Set(cfg::kBbsSoftware, 255);
    r.Set(cfg::kSemaphore1, Dos("sem"));
    r.Set(cfg::kNodelist, Dos("nodelist"));
    r.Set(cfg::kTemporary, Dos("tmp"));
    state.dirs.manager = Dos("mgr");
    state.dirs.mailer = Dos("zp");
    state.dirs.bbs = Dos("bbs");
    state.config.node_info_directory = Dos("bbs");
    log.Configure(dir.Path("zpmgr.log"), 0x07FF);
  }

  // The DOS form of a directory of the tree, ending in a separator.
  std::string Dos(const std::string& sub) const { return dir.Path(sub) + "/"; }

  // SEMAFORE.MGR with these records (none: the built-in defaults apply).
  void WriteTaskStatus(const std::vector<TaskStatusRecord>& records) {
    ASSERT_TRUE(WriteTaskStatusFile(dir.Path("mgr/SEMAFORE.MGR"), records));
  }

  void Touch(const std::string& relative) { dir.Write(relative, ""); }
  void Remove(const std::string& relative) { std::remove(dir.Path(relative).c_str()); }

  void Pass(bool announce = true) { MonitorTasks(context, announce); }

  // The characters of node n's status area.
  std::string NodeLine(int n, int first_column = 11) {
    int row = 16 - std::min<int>(state.config.record.Get(cfg::kVisibleNodes), 15) + n;
    std::string text;
    for (int c = first_column; c <= 79; ++c) text += static_cast<char>(ReadCellAt(c, row));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  // The texts of the log file's lines, each after its log character and a blank.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    if (!dir.Exists("zpmgr.log")) return lines;
    std::string all = Utf8TextToCp437(dir.Read("zpmgr.log"));
    size_t start = 0;
    while (start < all.size()) {
      size_t end = all.find('\n', start);
      std::string line = all.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 12) lines.push_back(line.substr(0, 1) + " " + line.substr(12));
      start = end == std::string::npos ? all.size() : end + 1;
    }
    return lines;
  }

  int CountLog(const std::string& line) const {
    int count = 0;
    for (const std::string& l : LogLines()) count += l == line;
    return count;
  }

  NodeMonitor& Node(int n) { return state.monitor.Node(n); }

  TempDir dir;
  ScreenFixture sf;
  RecordingLogWindow window;
  Log log{sf.clock, window};
  SignalPlayer signals{sf.speaker, sf.clock};
  Launcher launcher{sf.renderer};
  RecordingEnd end;
  ManagerState state;
  ManagerHooks hooks;
  ManagerContext context{state, sf.clock, sf.screen, log, signals, launcher, end, hooks};

 private:
  uint8_t ReadCellAt(int column, int row) { return sf.buffer.At(column, row).character; }
};

}  // namespace zpm::test
