// zpmbinkd following a binkd log that grows by 1,000 sessions a minute, side by side
// in one run with `tail -F` of the same log: the CPU each uses (the main thread's run
// time from /proc/PID/schedstat, in ns) and its wake-ups, and how soon after binkd's
// "addr:" line of a session that session's work file is there (median, p95, max; the
// work files are seen through inotify on the semaphore directory). Then the same two
// on the log left quiet. Each session is the lines binkd 1.1a writes at loglevel 4
// for an incoming session, its end 400 ms after its start; processes that sleep stand
// for binkd and its session processes, so zpmbinkd finds them running.
//   bench_zpmbinkd_follow [--seconds N] [--quiet N] [--zpmbinkd PATH]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/demo_root.h"
#include "bench/side_by_side.h"
#include "bench/temp_root.h"
#include "foundation/config/config_writer.h"
#include "foundation/config/new_configuration.h"
#include "foundation/records/session_work_file.h"
#include "foundation/records/task_status_record.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// 60,000 ms / 60 ms = 1,000 sessions.
constexpr milliseconds kSessionEvery{60};  // 1,000 a minute
constexpr milliseconds kSessionLasts{400};
// Sessions share these process ids in turn. An id comes round again after 32 * 60 = 1920 ms, long
// after the 400 ms session that last used it has ended, so two open sessions do not have the same
// id as long as the load keeps to its schedule.
constexpr int kStandIns = 32;

pid_t Sleeper() {
  pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sleep", "sleep", "100000", static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit leaves the parent's stdio buffers and exit handlers
    // alone in the copied process.
    _exit(127);
  }
  return pid;
}

// A different address for each session, so that its work file can be told from the others. n = 0
// gives {2, 1, 1, 0}, n = 59999 gives {2, 1, 60000, 0} and n = 60000 moves on to {2, 2, 1, 0}; the
// third number stays within 16 bits.
zpm::FidoAddress RemoteOf(int n) {
  return {2, static_cast<uint16_t>(1 + n / 60000), static_cast<uint16_t>(1 + n % 60000), 0};
}

// Does not own fd: main opens it before the first line and closes it after the report. The two
// counters cover every line written, main's BEGIN line included.
struct Log {
  int fd = -1;
  long lines = 0;
  long bytes = 0;
  // One write a line, as binkd writes them.
  void Line(char mark, long id, const std::string& text) {
    // Date and time are the same on every line; only the mark, the id in brackets and the text
    // vary.
    std::string line =
        std::string(1, mark) + " 03 Jan 12:51:38 [" + std::to_string(id) + "] " + text + "\n";
    if (write(fd, line.data(), line.size()) > 0) {
      ++lines;
      bytes += static_cast<long>(line.size());
    }
  }
};

// Up to the "addr:" line; the time of that line is the start of the reaction.
void SessionStart(Log& log, long main, long id, const std::string& address) {
  // The first two lines carry the id of the main process and the second announces the session's
  // own id, under which the rest follows. SessionEnd closes the pair with the main process's
  // rc(id) line.
  log.Line('-', main, "incoming from 127.0.0.1 (43187)");
  log.Line(' ', main, "started server #1, id=" + std::to_string(id));
  log.Line(' ', id, "binkp init done, socket # is 5");
  log.Line('+', id, "incoming session with 127.0.0.1");
  for (const char* nul :
       {"SYS Link BBS", "ZYZ Joe Remote", "LOC Loopback", "NDL 115200,TCP,BINKP",
        "TIME Sun,  3 Jan 2027 12:51:38 +0000", "VER binkd/1.1a-115/Linux binkp/1.1"}) {
    log.Line(' ', id, std::string("rcvd msg NUL ") + nul);
    log.Line('-', id, nul);
  }
  log.Line(' ', id, "remote uses binkp v.1.1");
  log.Line(' ', id, "rcvd msg ADR  " + address + "@fidonet");
  log.Line('+', id, "addr: " + address + "@fidonet");
}

// Written right after SessionStart without a pause, so the session then stays silent until
// SessionEnd.
void SessionRest(Log& log, long id, const std::string& address) {
  log.Line('+', id, "pwd protected session (MD5)");
  log.Line('-', id, "receiving 0000abcd.pkt (2048 byte(s), off 0)");
  log.Line('+', id, "0000abcd.pkt -> /var/spool/ftn/inb/0000abcd.pkt");
  log.Line('+', id, "rcvd: 0000abcd.pkt (2048, 2048.00 CPS, " + address + "@fidonet)");
}

void SessionEnd(Log& log, long main, long id, const std::string& address) {
  log.Line('+', id, "done (from " + address + "@fidonet, OK, S/R: 0/1 (0/2048 bytes))");
  log.Line(' ', id, "session closed, quitting...");
  log.Line(' ', main, "rc(" + std::to_string(id) + ")=0");
}

struct Installation {
  std::string root;
  std::string log, config;
};

// Makes the directories first, since the files go into them. False when the root, the
// configuration or one of the two binkd files cannot be made.
bool Install(Installation& in, long binkd_pid) {
  in.root = MakeTempRoot("zpmbinkd-follow");
  if (in.root.empty()) return false;
  for (const char* sub : {"/mgr", "/sem", "/zp"}) mkdir((in.root + sub).c_str(), 0755);
  zpm::ConfigRecord config = zpm::DefaultConfiguration();
  config.Set(zpm::cfg::kSemaphore1, in.root + "/sem/");
  config.Set(zpm::cfg::kDisplayInfo, 1);
  config.Set(zpm::cfg::kVisibleNodes, 15);
  if (!zpm::WriteConfiguration(in.root + "/mgr/SETUP.MGR", config).ok) return false;
  zpm::WriteTaskStatusFile(in.root + "/mgr/SEMAFORE.MGR",
                           {zpm::DefaultTaskStatusRecord(in.root + "/sem/")});
  in.log = in.root + "/binkd.log";
  in.config = in.root + "/binkd.conf";
  // zpmbinkd is given only this file on its command line, so the log path here must be the one
  // main opens and the load writes to.
  std::string conf = "log " + in.log + "\nloglevel 4\npid-file " + in.root + "/binkd.pid\n";
  std::string pid = std::to_string(binkd_pid) + "\n";
  FILE* c = std::fopen(in.config.c_str(), "w");
  FILE* p = std::fopen((in.root + "/binkd.pid").c_str(), "w");
  if (!c || !p) return false;
  std::fputs(conf.c_str(), c);
  std::fputs(pid.c_str(), p);
  // Closing flushes both files, so they are complete before zpmbinkd is started.
  std::fclose(c);
  std::fclose(p);
  return true;
}

// Takes its own copy because it sorts. The nearest rank is used, without interpolation: for 20
// values and p = 0.95, 0.95 * 19 + 0.5 = 18.55 selects index 18, the nineteenth value. p = 1 gives
// the largest, and an empty list gives 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// The load: a session every 60 ms, each ended 400 ms later, and the work files seen
// appear, for the reactions.
class Load {
 public:
  // Keeps references to log and stand_ins, so both must outlive the load. The watch is set here,
  // before Run starts the first session, so no work file is missed; IN_MOVED_TO also catches files
  // renamed into place.
  Load(Log& log, long binkd, const std::vector<pid_t>& stand_ins, const std::string& sem)
      : log_(log), binkd_(binkd), stand_ins_(stand_ins), watch_(inotify_init1(IN_NONBLOCK)) {
    inotify_add_watch(watch_, sem.c_str(), IN_CREATE | IN_MOVED_TO);
  }
  ~Load() { close(watch_); }

  // Runs for seconds, then until every session has ended; the reactions in ms.
  std::vector<double> Run(int seconds) {
    Clock::time_point stop = Clock::now() + std::chrono::seconds(seconds);
    next_ = Clock::now();
    // No session begins after stop, but the loop goes on until the open ones have had their end
    // lines. That also leaves the last sessions about 400 ms for their work files to be seen; one
    // not seen by then is missing from the reactions.
    while (Clock::now() < stop || !pending_.empty()) {
      if (Clock::now() >= next_ && Clock::now() < stop) Begin();
      while (!pending_.empty() && pending_.front().end <= Clock::now()) End();
      Clock::time_point wake = pending_.empty() ? next_ : std::min(next_, pending_.front().end);
      // A moment already past gives a negative wait, which poll would take as "wait for ever"; it
      // becomes 0 instead.
      auto wait = std::chrono::duration_cast<milliseconds>(wake - Clock::now()).count();
      pollfd ready{watch_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(std::max<int64_t>(0, wait))) > 0) SeeWorkFiles();
    }
    return reactions_;
  }
  int sessions() const { return sessions_; }

 private:
  struct Pending {
    Clock::time_point end;
    long id;
    std::string address;
  };

  void Begin() {
    int n = sessions_++;
    long id = stand_ins_[static_cast<size_t>(n % kStandIns)];
    std::string address = zpm::AddressText(RemoteOf(n));
    SessionStart(log_, binkd_, id, address);
    // The clock is read after the "addr:" line is out and before the rest is written, so writing
    // the rest counts towards the reaction. The key must equal what WorkFileKey makes of the
    // file's name, or SeeWorkFiles will not find the session.
    started_[zpm::SessionKey(RemoteOf(n))] = Clock::now();
    SessionRest(log_, id, address);
    pending_.push_back({Clock::now() + kSessionLasts, id, address});
    // Counted from the planned time, not from now, so a late start does not lower the rate: after
    // a delay of 150 ms the overdue sessions begin on the next turns of the loop, one per turn.
    next_ += kSessionEvery;
  }

  void End() {
    SessionEnd(log_, binkd_, pending_.front().id, pending_.front().address);
    pending_.erase(pending_.begin());
  }

  void SeeWorkFiles() {
    // One time for all events of this wake-up, taken before they are read, so that parsing them
    // does not lengthen the reactions.
    Clock::time_point seen = Clock::now();
    // Events are read in place through an inotify_event pointer, hence the alignment.
    alignas(inotify_event) char buffer[8192];
    // The descriptor is non-blocking: once the queue is empty read returns -1 and the loop ends
    // instead of hanging.
    for (ssize_t got; (got = read(watch_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Events vary in length; len includes the padding after the name, so header plus len leads
        // exactly to the next one.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->len == 0 || event->name[0] != 'X') continue;
        auto found = started_.find(zpm::WorkFileKey(event->name));
        if (found == started_.end()) continue;
        reactions_.push_back(
            std::chrono::duration<double, std::milli>(seen - found->second).count());
        // Forgetting the session makes its first work file event the only one counted; later
        // events for the same key find nothing.
        started_.erase(found);
      }
    }
  }

  Log& log_;
  long binkd_;
  const std::vector<pid_t>& stand_ins_;
  int watch_;
  int sessions_ = 0;
  Clock::time_point next_;
  // Ordered by end without sorting, because every session lasts equally long and is added at the
  // back; front() is the next to end.
  std::vector<Pending> pending_;
  std::map<std::string, Clock::time_point> started_;  // by session key
  std::vector<double> reactions_;
};

// own_cpu is in seconds: 0.3 over a run of 60 s prints as 300 ms and 0.5% of a core.
void PrintUsage(const char* what, const bench::Usage& u, int seconds) {
  std::printf("  %-10s CPU %8.1f ms (%6.3f%% of a core)  wake-ups %7.2f/s\n", what,
              1000 * u.own_cpu, 100 * u.own_cpu / seconds,
              static_cast<double>(u.wakeups) / seconds);
}

struct Measured {
  // Differences between two readings of /proc, not totals since the programs started.
  bench::Usage bridge_load, tail_load, bridge_quiet, tail_quiet;
  std::vector<double> reactions;
  int sessions = 0;
};

void Report(const Measured& m, const Log& log, int seconds, int quiet) {
  std::printf("%d sessions in %d s (1,000 a minute): %ld lines, %ld bytes of log\n", m.sessions,
              seconds, log.lines, log.bytes);
  PrintUsage("zpmbinkd", m.bridge_load, seconds);
  PrintUsage("tail -F", m.tail_load, seconds);
  std::printf("  zpmbinkd / tail -F: CPU %.2f, wake-ups %.2f\n",
              bench::Ratio(m.bridge_load.own_cpu, m.tail_load.own_cpu),
              bench::Ratio(static_cast<double>(m.bridge_load.wakeups),
                           static_cast<double>(m.tail_load.wakeups)));
  std::printf(
      "  reaction, binkd's addr: line to the work file (%zu of %d sessions): median %.2f ms, "
      "p95 %.2f ms, max %.2f ms\n",
      m.reactions.size(), m.sessions, Percentile(m.reactions, 0.5), Percentile(m.reactions, 0.95),
      Percentile(m.reactions, 1.0));
  std::printf("The log quiet for %d s:\n", quiet);
  PrintUsage("zpmbinkd", m.bridge_quiet, quiet);
  PrintUsage("tail -F", m.tail_quiet, quiet);
}

// zpmbinkd and tail -F on the same log: under the load, then quiet.
Measured SideBySide(const Installation& in, const std::string& zpmbinkd, Log& log, pid_t binkd,
                    const std::vector<pid_t>& stand_ins, int seconds, int quiet) {
  // Set before Start, because the child inherits the environment at fork.
  setenv("ZPMGR", (in.root + "/mgr").c_str(), 1);
  setenv("ZP", (in.root + "/zp").c_str(), 1);
  pid_t bridge = bench::Start({zpmbinkd, "--config", in.config, "--lines", "1-15"}, in.root, -1,
                              in.root + "/zpmbinkd.out");
  // "-n 0" makes tail begin at the end of the log, so the BEGIN line is not part of its work.
  pid_t tail = bench::Start({"/usr/bin/tail", "-F", "-n", "0", in.log}, in.root, -1);
  // Gives both programs time to start, so that loading and opening files stays out of the first
  // reading.
  sleep(1);
  bench::Usage b0 = bench::UsageOf(bridge), t0 = bench::UsageOf(tail);
  Load load(log, binkd, stand_ins, in.root + "/sem");
  Measured m;
  m.reactions = load.Run(seconds);
  m.sessions = load.sessions();
  // The end of the load is also the start of the quiet spell, so one reading serves both
  // differences.
  bench::Usage b1 = bench::UsageOf(bridge), t1 = bench::UsageOf(tail);
  sleep(static_cast<unsigned>(quiet));
  bench::Usage b2 = bench::UsageOf(bridge), t2 = bench::UsageOf(tail);
  m.bridge_load = b1 - b0;
  m.tail_load = t1 - t0;
  m.bridge_quiet = b2 - b1;
  m.tail_quiet = t2 - t1;
  // Only after the last reading: once a process is waited for its /proc entry is gone and UsageOf
  // would return zeros.
  bench::Stop(bridge);
  bench::Stop(tail);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 60, quiet = 20;
  std::string zpmbinkd = BesideThisProgram("../utilities/zpmbinkd");
  // Options come in pairs. A last option without a value is ignored, and an unknown one is skipped
  // together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--quiet") == 0) quiet = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--zpmbinkd") == 0) zpmbinkd = argv[i + 1];
  }
  // Started before Install, which writes this process id to the pid file.
  pid_t binkd = Sleeper();
  std::vector<pid_t> stand_ins;
  for (int i = 0; i < kStandIns; ++i) stand_ins.push_back(Sleeper());
  Installation in;
  if (!Install(in, binkd)) return 1;
  Log log;
  // The log must exist with its first line before the two programs start on it; O_APPEND puts each
  // write at the end.
  log.fd = open(in.log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  log.Line(' ', binkd, "BEGIN, binkd/1.1a-115/Linux -s binkd.cfg");
  Measured m = SideBySide(in, zpmbinkd, log, binkd, stand_ins, seconds, quiet);
  Report(m, log, seconds, quiet);
  for (pid_t pid : stand_ins) bench::Stop(pid);
  bench::Stop(binkd);
  close(log.fd);
  std::string cleanup = "rm -rf '" + in.root + "'";
  // The exit status tells whether the directory was removed; the measurements are only printed.
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
