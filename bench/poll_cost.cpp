// What zpmgr's 2-second poll costs while it idles on the demo installation, side by
// side in one run with the loop a sysop would write to watch the same files:
//   while sleep 2; do for f in FILES; do test -e "$f"; done; done
// For each: CPU time (/proc/PID/stat in 10 ms clock ticks, waited-for children
// included, so the default 60 seconds are needed for a ratio worth reading; and the
// main thread's own run time from /proc/PID/schedstat in ns), voluntary context
// switches, i.e. wake-ups (/proc/PID/status), and, when strace is installed, system
// calls per 2 seconds, also against the floor: one listing of each semaphore
// directory (nothing changes while it idles, so no file needs reading).
// Cases: the demo's 4 nodes, 15 nodes, and each with 10,000 extra files in the
// semaphore directory: the cost must grow with the nodes, not with nodes x files.
//   bench_poll_cost [--seconds N] [--zpmgr PATH]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/demo_root.h"
#include "bench/side_by_side.h"
#include "foundation/config/config_loader.h"
#include "foundation/config/config_writer.h"

namespace {

using bench::Ratio;
using bench::Start;
using bench::Stop;
using bench::Usage;
using bench::UsageOf;

bool HaveStrace() { return std::system("command -v strace >/dev/null 2>&1") == 0; }

// System calls of pid (and its threads and children) over seconds, from strace -c.
long CountSyscalls(pid_t pid, int seconds, const std::string& out) {
  pid_t tracer =
      Start({"/usr/bin/strace", "-c", "-f", "-o", out, "-p", std::to_string(pid)}, "/", -1);
  sleep(static_cast<unsigned>(seconds));
  kill(tracer, SIGINT);
  int status = 0;
  waitpid(tracer, &status, 0);
  std::ifstream in(out);
  long total = -1;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" total") != std::string::npos) {
      std::istringstream fields(line);
      std::vector<std::string> f;
      for (std::string s; fields >> s;) f.push_back(s);
      if (f.size() >= 4) total = std::atol(f[3].c_str());
    }
  }
  return total;
}

struct Run {
  Usage usage;
  long syscalls = -1;
};

// Runs both side by side for seconds; strace follows each for part of the run.
std::pair<Run, Run> SideBySide(const std::string& zpmgr, const std::string& root, int seconds) {
  int input[2];
  if (pipe(input) != 0) return {};
  pid_t manager = Start({zpmgr}, root + "/mgr", input[0]);
  pid_t shell = Start({"/bin/sh", "-c", bench::ShellLoop(root)}, root, -1);
  sleep(3);  // past start-up
  Usage m0 = UsageOf(manager), s0 = UsageOf(shell);
  sleep(static_cast<unsigned>(seconds));
  Usage m1 = UsageOf(manager), s1 = UsageOf(shell);
  Run m, s;
  m.usage = m1 - m0;
  s.usage = s1 - s0;
  if (HaveStrace()) {
    int window = seconds < 10 ? 4 : 10;
    m.syscalls = CountSyscalls(manager, window, root + "/strace-mgr.txt");
    s.syscalls = CountSyscalls(shell, window, root + "/strace-sh.txt");
    m.syscalls = m.syscalls < 0 ? -1 : m.syscalls * 2 / window;
    s.syscalls = s.syscalls < 0 ? -1 : s.syscalls * 2 / window;
  }
  Stop(manager);
  Stop(shell);
  close(input[1]);
  close(input[0]);
  return {m, s};
}

void Print(const char* what, const Run& run, int seconds) {
  std::printf("%-12s CPU %4.0f ms (%5.3f%%, own %6.2f ms)  wake-ups %5.2f/s  syscalls/poll %ld\n",
              what, 1000 * run.usage.cpu, 100.0 * run.usage.cpu / seconds, 1000 * run.usage.own_cpu,
              static_cast<double>(run.usage.wakeups) / seconds, run.syscalls);
}

void Report(const std::string& title, const std::pair<Run, Run>& runs, int seconds, long floor) {
  std::printf("%s\n", title.c_str());
  Print("  zpmgr", runs.first, seconds);
  Print("  shell loop", runs.second, seconds);
  std::printf(
      "  zpmgr/shell: CPU %.2f (own %.2f)  wake-ups %.2f  syscalls %.2f;  floor %ld calls, "
      "zpmgr/floor %.2f\n",
      Ratio(runs.first.usage.cpu, runs.second.usage.cpu),
      Ratio(runs.first.usage.own_cpu, runs.second.usage.own_cpu),
      Ratio(static_cast<double>(runs.first.usage.wakeups),
            static_cast<double>(runs.second.usage.wakeups)),
      Ratio(static_cast<double>(runs.first.syscalls), static_cast<double>(runs.second.syscalls)),
      floor, Ratio(static_cast<double>(runs.first.syscalls), static_cast<double>(floor)));
}

// One listing of the directory: the floor of any poll that looks at every name.
long ListingFloor(const std::string& dir, const std::string& out) {
  if (!HaveStrace()) return -1;
  std::string command = "strace -c -o '" + out + "' ls -f '" + dir + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1;
  std::ifstream in(out);
  long getdents = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find("getdents") != std::string::npos) {
      std::istringstream fields(line);
      std::vector<std::string> f;
      for (std::string s; fields >> s;) f.push_back(s);
      if (f.size() >= 5) getdents += std::atol(f[3].c_str());
    }
  }
  return getdents + 2;  // and the open and close of the directory
}

// Every node of the screen watched: Visible and Active nodes 15, the manager's own
// BBS line after them.
bool WatchFifteenNodes(const std::string& root) {
  namespace cfg = zpm::cfg;
  std::string file = root + "/mgr/SETUP.MGR";
  zpm::ConfigRecord record;
  if (!zpm::ReadConfiguration(file, zpm::LoadForm::kStartup, record).ok) return false;
  record.Set(cfg::kActiveNodes, 15);
  record.Set(cfg::kVisibleNodes, 15);
  record.Set(cfg::kInstlToTheBbs, 16);
  return zpm::WriteConfiguration(file, record).ok;
}

void FillSemaphoreDirectory(const std::string& root, bool fill) {
  for (int i = 0; i < 10000; ++i) {
    std::string name = root + "/zp/sem/FILL" + std::to_string(i) + ".TMP";
    if (fill) {
      std::ofstream{name};
    } else {
      std::remove(name.c_str());
    }
  }
}

long Floor(const std::string& root) {
  long sem = ListingFloor(root + "/zp/sem", root + "/strace-ls.txt");
  long sem2 = ListingFloor(root + "/zp/sem2", root + "/strace-ls.txt");
  return sem < 0 || sem2 < 0 ? -1 : sem + sem2;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 60;
  std::string zpmgr = BesideThisProgram("../manager/zpmgr");
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--zpmgr") == 0) zpmgr = argv[i + 1];
  }
  std::string root = InstallDemoRoot("poll-cost");
  if (root.empty()) return 1;
  for (int nodes : {4, 15}) {
    if (nodes == 15 && !WatchFifteenNodes(root)) return 1;
    for (bool filled : {false, true}) {
      FillSemaphoreDirectory(root, filled);
      std::string title = "Idle, " + std::to_string(nodes) + " nodes" +
                          (filled ? ", 10,000 more files in the semaphore directory:" : ":");
      Report(title, SideBySide(zpmgr, root, seconds), seconds, Floor(root));
    }
  }
  std::string cleanup = "rm -rf '" + root + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
