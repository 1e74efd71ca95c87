// A long run of zpmgr on the demo installation with the simulator playing the mailer
// tasks and a BBS line (sessions, packets, callers, the batch files they start): the
// task manager's resident memory and open descriptors are sampled throughout and must
// stay flat.
//   bench_soak [seconds, default 1800] [seconds between samples, default 10]
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "bench/temp_root.h"
#include "tools/zpmdemo/demo_install.h"
#include "tools/zpmdemo/demo_layout.h"

namespace {

struct Sample {
  int seconds = 0;
  long rss_kb = 0;
  int descriptors = 0;
};

std::string BesideThisProgram(const std::string& relative) {
  char self[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length. A
  // program at /b/bench/bench_soak asking for "../manager/zpmgr" gets /b/bench/../manager/zpmgr,
  // whatever the current directory is.
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return relative;
  std::string path(self, static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1) + relative;
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // atol starts after the six characters of the label, skips the blanks and stops at the unit. A
    // process that has ended but is not yet waited for has no such line and gives -1.
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Counts the entries of /proc/PID/fd, leaving out "." and ".."; -1 when the directory cannot be
// opened.
int OpenDescriptors(pid_t pid) {
  DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (dir == nullptr) return -1;
  int count = 0;
  while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
  closedir(dir);
  return count;
}

// Growth per hour by least squares over the samples after the warm-up.
double GrowthPerHour(const std::vector<Sample>& samples, size_t from) {
  // x is in hours and y in kB, so the slope is kB per hour. Samples of 1000 kB at 0 h and 1010 kB
  // at 1 h give d = 2*1 - 1*1 = 1 and (2*1010 - 1*2010) / 1 = 10. One sample, or samples all at
  // the same time, have no slope and give 0.
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = from; i < samples.size(); ++i) {
    double x = samples[i].seconds / 3600.0, y = static_cast<double>(samples[i].rss_kb);
    n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  double d = n * sxx - sx * sx;
  return n < 2 || d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

// Needs at least one sample. A run of 1800 s skips to the first sample at or after min(180, 120) =
// 120 s, a run of 600 s to the one at 60 s; a very short run keeps at least its last sample.
void Report(const std::vector<Sample>& samples, int seconds) {
  size_t from = 0;  // warm-up: the first tenth of the run, at most two minutes
  while (from + 1 < samples.size() && samples[from].seconds < std::min(seconds / 10, 120)) ++from;
  long low = LONG_MAX, high = 0;
  int fd_low = INT_MAX, fd_high = 0;
  for (size_t i = from; i < samples.size(); ++i) {
    low = std::min(low, samples[i].rss_kb), high = std::max(high, samples[i].rss_kb);
    fd_low = std::min(fd_low, samples[i].descriptors);
    fd_high = std::max(fd_high, samples[i].descriptors);
  }
  double growth = GrowthPerHour(samples, from);
  std::printf("after warm-up (%d s): RSS %ld..%ld kB, open descriptors %d..%d\n",
              samples[from].seconds, low, high, fd_low, fd_high);
  std::printf("RSS trend %+.1f kB per hour (%+.1f kB over 30 minutes, %+.1f kB a day)\n", growth,
              growth / 2, growth * 24);
  // One descriptor more or less is enough to fail, while memory may vary by 256 kB or 5% of the
  // lowest figure, whichever is larger: 256 kB at 4000 kB, 500 kB at 10000 kB. The trend is
  // printed but does not enter into the verdict.
  bool flat = fd_low == fd_high && high - low <= std::max(256L, low / 20);
  std::printf("%s\n", flat ? "flat: no growth in memory or descriptors"
                           : "NOT FLAT: see the samples above");
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 1800;
  // A step of 0 would keep the sampling loop at t = 0 for ever.
  int every = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  std::string root = MakeTempRoot("zpmgr-soak");
  if (root.empty()) return 1;
  zpm::demo::UseDemoEnvironment(root);
  std::string path = root + "/bin:" + BesideThisProgram("../utilities") + ":" + getenv("PATH");
  setenv("PATH", path.c_str(), 1);
  if (!zpm::demo::InstallDemo(root).ok) {
    std::fprintf(stderr, "the demo installation could not be made in %s\n", root.c_str());
    return 1;
  }
  // Nothing is written to this pipe and its write end stays open, so both programs have an input
  // that neither delivers a key nor reports end of file.
  int keys[2];
  if (pipe(keys) != 0) return 1;
  pid_t simulator = bench::Start({BesideThisProgram("../tools/zpmdemo"), "simulate", root}, root,
                                 keys[0], root + "/simulator.log");
  pid_t manager = bench::Start({BesideThisProgram("../manager/zpmgr")}, root + "/mgr", keys[0]);
  std::vector<Sample> samples;
  for (int t = 0; t <= seconds; t += every) {
    if (waitpid(manager, nullptr, WNOHANG) == manager) {
      std::printf("zpmgr ended after %d s\n", t);
      return 1;
    }
    samples.push_back({t, ResidentKb(manager), OpenDescriptors(manager)});
    std::printf("%6d s  RSS %6ld kB  descriptors %3d\n", t, samples.back().rss_kb,
                samples.back().descriptors);
    std::fflush(stdout);
    // The last wait is cut to what is left: 25 s with a step of 10 samples at 0, 10 and 20, then
    // sleeps 5.
    if (t < seconds) sleep(static_cast<unsigned>(std::min(every, seconds - t)));
  }
  kill(manager, SIGTERM);
  int status = 0;
  waitpid(manager, &status, 0);
  // The simulator is stopped after zpmgr, so zpmgr has its company up to the end, and before its
  // log is counted, so the log is complete.
  kill(simulator, SIGTERM);
  waitpid(simulator, nullptr, 0);
  std::printf("zpmgr ran %d s with the simulator; ended with errorlevel %d\n", seconds,
              WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  Report(samples, seconds);
  std::ifstream log(root + "/simulator.log");
  int actions = 0;
  for (std::string line; std::getline(log, line);) ++actions;
  std::printf("the simulator logged %d actions (sessions, packets, callers)\n", actions);
  std::string cleanup = "rm -rf '" + root + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
