// The sample systemd user unit: systemd accepts it, and its own ExecStart and ExecStop
// lines start zpmgr in a detached tmux session on a zpminit installation and end it
// through zpmgr's orderly exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {
namespace {

const std::string kUnit = std::string(ZPM_SOURCE_DIR) + "/packaging/zpmgr.service";

// The value of "Key=" in the unit.
std::string UnitLine(const std::string& key) {
  std::ifstream unit(kUnit);
  for (std::string line; std::getline(unit, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

// The unit's command for this test: its own tmux server and the test's installation.
std::string ForTest(std::string command, const std::string& socket, const std::string& home) {
  auto replace = [&](const std::string& from, const std::string& to) {
    size_t at = command.find(from);
    if (at != std::string::npos) command.replace(at, from.size(), to);
  };
  replace("-L zpmgr", "-L " + socket + " -f /dev/null");
  replace("${ZPM_HOME}", home);
  return command;
}

bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 100; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(SystemdUnit, SystemdAcceptsIt) {
  if (RunShell("command -v systemd-analyze").status != 0) GTEST_SKIP() << "no systemd-analyze";
  // Where systemd-analyze cannot check even a plain unit here, it cannot judge ours.
  TempDir dir;
  dir.Write("plain.service", "[Service]\nExecStart=/bin/true\n");
  ShellResult plain = RunShell("systemd-analyze verify '" + dir.Path("plain.service") + "'");
  if (plain.status != 0 || !plain.output.empty()) GTEST_SKIP() << plain.output;
  ShellResult verify = RunShell("systemd-analyze verify '" + kUnit + "'");
  EXPECT_EQ(verify.status, 0) << verify.output;
  EXPECT_EQ(verify.output, "");
}

TEST(SystemdUnit, ItsCommandsRunZpmgrDetachedAndStopItInOrder) {
  if (RunShell("command -v tmux").status != 0) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  std::string home = dir.Path("zpm");
  ShellResult init = RunShell("'" ZPM_ZPMINIT "' --address 2:280/4711 '" + home + "'");
  ASSERT_EQ(init.status, 0) << init.output;
  std::string socket = "zpmunit" + std::to_string(getpid());
  std::string start = ForTest(UnitLine("ExecStart"), socket, home);
  std::string stop = ForTest(UnitLine("ExecStop"), socket, home);
  ASSERT_NE(start.find("new-session -d"), std::string::npos) << start;

  ShellResult started = RunShell("TERM=xterm LANG=C.UTF-8 " + start);
  ASSERT_EQ(started.status, 0) << started.output;
  std::string capture = "tmux -L " + socket + " capture-pane -p -t zpmgr";
  EXPECT_TRUE(WaitFor([&] {
    return RunShell(capture).output.find("Waiting for new mail or files") != std::string::npos;
  })) << RunShell(capture).output;
  EXPECT_TRUE(dir.Exists("zpm/sem/ZPALIVE.MGR"));

  ShellResult stopped = RunShell(stop);
  EXPECT_EQ(stopped.status, 0) << stopped.output;
  // The hang-up ends zpmgr through its orderly exit, which removes ZPALIVE.MGR.
  EXPECT_TRUE(WaitFor([&] { return !dir.Exists("zpm/sem/ZPALIVE.MGR"); }));
  RunShell("tmux -L " + socket + " kill-server");
}

}  // namespace
}  // namespace zpm::test
