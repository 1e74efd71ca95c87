// What the idle benchmarks share: starting zpmgr and the shell loop a sysop would
// write for the same files, and reading what each cost from /proc: CPU time in clock
// ticks (waited-for children included, which is what the loop's `sleep` costs), the
// main thread's own run time (schedstat, ns) and its voluntary context switches,
// i.e. wake-ups.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct Usage {
  double cpu = 0;      // seconds, waited-for children included
  double own_cpu = 0;  // seconds on the CPU of the main thread (schedstat, ns)
  long wakeups = 0;

  Usage operator-(const Usage& before) const {
    return {cpu - before.cpu, own_cpu - before.own_cpu, wakeups - before.wakeups};
  }
};

inline Usage UsageOf(pid_t pid) {
  Usage usage;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return usage;
  std::istringstream fields(text.substr(close + 2));
  std::vector<std::string> f;
  for (std::string s; fields >> s;) f.push_back(s);
  if (f.size() > 14) {  // utime is field 14, f[0] is field 3
    double ticks = std::stod(f[11]) + std::stod(f[12]) + std::stod(f[13]) + std::stod(f[14]);
    usage.cpu = ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double run_ns = 0;
  if (schedstat >> run_ns) usage.own_cpu = run_ns / 1e9;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
      usage.wakeups = std::atol(line.c_str() + 24);
  }
  return usage;
}

// Starts argv[0] in dir with stdin_fd (when not -1) as its input and its output in
// log (thrown away when log is empty).
inline pid_t Start(const std::vector<std::string>& argv, const std::string& dir, int stdin_fd,
                   const std::string& log = "") {
  pid_t child = fork();
  if (child != 0) return child;
  if (stdin_fd >= 0) dup2(stdin_fd, 0);
  int out = open(log.empty() ? "/dev/null" : log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, 1);
  dup2(out, 2);
  if (chdir(dir.c_str()) != 0) _exit(127);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

// Asks the program to end and waits for it; its exit status.
inline int Stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Ends the program; the CPU seconds it and the children it waited for used in its
// whole life, to the microsecond (rusage), where /proc counts 10 ms ticks.
inline double StopForCpu(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The shell loop over the files zpmgr watches in the demo's two semaphore
// directories, for the 15 nodes the screen can show.
inline std::string ShellLoop(const std::string& root) {
  std::string files;
  for (const char* dir : {"zp/sem", "zp/sem2"}) {
    for (const char* name : {"ZPNOSCAN.MGR", "ZPNOMAIL.MGR", "ZPNOFILE.MGR", "ZPNOLIST.MGR",
                             "ZPRESCAN.NOW", "ZPRESCAN.MGR", "ZPSLEEP.MGR", "ZPNOSCAN.NOW"}) {
      files += " '" + root + "/" + dir + "/" + name + "'";
    }
    for (int node = 1; node <= 15; ++node) {
      for (const char* name : {"BLALIVE", "BLSCAN", "BLINUSE", "ZPINTERM"}) {
        files += " '" + root + "/" + dir + "/" + name + "." + std::to_string(node) + "'";
      }
    }
  }
  return "while sleep 2; do for f in" + files + "; do test -e \"$f\"; done; done";
}

inline double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

}  // namespace bench
