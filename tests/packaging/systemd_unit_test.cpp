// The sample systemd user unit: systemd accepts it, and its own ExecStart line, run as
// systemd runs it, keeps zpmgr running in a detached tmux session through the
// installation's start-zpmgr: a killed zpmgr is started again, and SIGTERM to the main
// process (KillMode=mixed) ends zpmgr through its orderly exit with nothing started
// again and the status systemd counts as success.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/child_program.h"

namespace zpm::test {
namespace {

const std::string kUnit = std::string(ZPM_SOURCE_DIR) + "/packaging/zpmgr.service";
const std::string kWebUnit = std::string(ZPM_SOURCE_DIR) + "/packaging/zpmweb.service";

// The values of "Key=" in the unit, in order.
std::vector<std::string> UnitLines(const std::string& key) {
  std::ifstream unit(kUnit);
  std::vector<std::string> values;
  for (std::string line; std::getline(unit, line);) {
    if (line.rfind(key + "=", 0) == 0) values.push_back(line.substr(key.size() + 1));
  }
  return values;
}

std::string UnitLine(const std::string& key) {
  std::vector<std::string> values = UnitLines(key);
  return values.empty() ? "" : values.back();
}

// What systemd makes of a value: ${ZPM_HOME} and %h replaced.
std::string Substituted(std::string text, const std::string& home) {
  for (const std::string from : {"${ZPM_HOME}", "%h/zpm"}) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from)) {
      text.replace(at, from.size(), home);
    }
  }
  return text;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool WaitFor(const std::function<bool()>& condition, int tenths = 100) {
  for (int i = 0; i < tenths; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The exit code of a child within ten seconds; -1 when it did not exit normally
// in time.
int ExitCodeSoon(pid_t pid) {
  int status = 0;
  bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(SystemdUnit, SystemdAcceptsIt) {
  if (RunShell("command -v systemd-analyze").status != 0) GTEST_SKIP() << "no systemd-analyze";
  // Where systemd-analyze cannot check even a plain unit here, it cannot judge ours.
  TempDir dir;
  dir.Write("plain.service", "[Service]\nExecStart=/bin/true\n");
  ShellResult plain = RunShell("systemd-analyze verify '" + dir.Path("plain.service") + "'");
  if (plain.status != 0 || !plain.output.empty()) GTEST_SKIP() << plain.output;
  for (const std::string& unit : {kUnit, kWebUnit}) {
    ShellResult verify = RunShell("systemd-analyze verify '" + unit + "'");
    EXPECT_EQ(verify.status, 0) << unit << "\n" << verify.output;
    EXPECT_EQ(verify.output, "") << unit;
  }
}

TEST(SystemdUnit, ItsStartLineKeepsZpmgrRunningAndAStopEndsItInOrder) {
  if (RunShell("command -v tmux").status != 0) GTEST_SKIP() << "tmux is not installed";
  EXPECT_EQ(UnitLine("KillMode"), "mixed");
  EXPECT_EQ(UnitLine("SuccessExitStatus"), "10");
  EXPECT_EQ(UnitLine("Restart"), "on-failure");
  TempDir dir;
  std::string home = dir.Path("zpm");
  ShellResult init = RunShell("'" ZPM_ZPMINIT "' --address 2:280/4711 '" + home + "'");
  ASSERT_EQ(init.status, 0) << init.output;
  // The unit's command and environment, with the test's installation and a tmux
  // server of its own; HOME keeps the user's tmux configuration out.
  std::vector<std::string> start = Words(Substituted(UnitLine("ExecStart"), home));
  ASSERT_GE(start.size(), 3u);
  ASSERT_EQ(start[start.size() - 2], "--tmux");
  std::string server = "zpmunit" + std::to_string(getpid());
  start.back() = server;
  std::vector<std::string> arguments = {"-u", "TMUX", "HOME=" + dir.path()};
  for (const std::string& setting : UnitLines("Environment")) {
    arguments.push_back(Substituted(setting, home));
  }
  arguments.insert(arguments.end(), start.begin(), start.end());
  pid_t main_process = StartChild("/usr/bin/env", arguments, dir.path());
  std::string tmux = "tmux -L " + server + " ";
  // Whatever the test's end, nothing it started stays.
  struct Ender {
    std::string tmux;
    pid_t pid;
    ~Ender() {
      RunShell(tmux + "kill-server 2>/dev/null");
      if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } ender{tmux, main_process};
  auto screen = [&] { return RunShell(tmux + "capture-pane -p -t zpmgr").output; };
  auto log = [&] { return dir.Exists("zpm/zpmgr.log") ? dir.Read("zpm/zpmgr.log") : ""; };
  EXPECT_TRUE(WaitFor([&] {
    return screen().find("Waiting for new mail or files") != std::string::npos;
  })) << screen();
  EXPECT_TRUE(dir.Exists("zpm/sem/ZPALIVE.MGR"));

  // A crash of zpmgr: start-zpmgr starts it again.
  std::string loop = RunShell(tmux + "display-message -p -t zpmgr '#{pane_pid}'").output;
  ShellResult killed = RunShell("kill -9 $(cat /proc/" + std::to_string(std::stoi(loop)) +
                                "/task/" + std::to_string(std::stoi(loop)) + "/children)");
  ASSERT_EQ(killed.status, 0) << killed.output;
  EXPECT_TRUE(WaitFor([&] {
    return CountOf(log(), "Started again by start-zpmgr: zpmgr ended with errorlevel 137") == 1 &&
           CountOf(log(), "Waiting for new mail or files") == 2;
  })) << log();
  EXPECT_EQ(CountOf(log(), "Last run did not end cleanly"), 1) << log();

  // systemctl --user stop: SIGTERM to the main process alone.
  ASSERT_EQ(kill(main_process, SIGTERM), 0);
  EXPECT_EQ(ExitCodeSoon(main_process), 10);
  EXPECT_EQ(CountOf(log(), "User break, exiting"), 1) << log();
  EXPECT_EQ(CountOf(log(), "----------  "), 2) << log();
  EXPECT_FALSE(dir.Exists("zpm/sem/ZPALIVE.MGR"));
  EXPECT_FALSE(dir.Exists("zpm/ZPMGR.RUN"));
  EXPECT_NE(RunShell(tmux + "has-session -t zpmgr 2>&1").status, 0);
}

}  // namespace
}  // namespace zpm::test
