// What the task manager's two scans of big directories cost, side by side in one run
// with the one pass that no scan can do without:
//   - a Received event with 50,000 files in the inbound (a few packets, bundles and
//     file packets among them), against one listing of the inbound that matches all
//     nine masks;
//   - a rescan of a netmail folder of 10,000 stored messages, against opening each
//     message and reading its 190-byte header once.
// The processors are left unconfigured, so the event's figure is its own search.
// Milliseconds (the best of several runs) and, when strace is installed, system calls
// of the case alone (a child process run with and without it, under strace -c).
//   bench_scan_cost [--runs N]
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/headless_parts.h"
#include "bench/temp_root.h"
#include "foundation/launch/launcher.h"
#include "foundation/records/nodelist_list.h"
#include "foundation/run/log.h"
#include "foundation/ui/screen.h"
#include "manager/context/manager_context.h"
#include "manager/context/signals.h"
#include "manager/inbound/inbound_processing.h"
#include "manager/netmail/netmail_folder.h"
#include "manager/netmail/stored_message.h"
#include "manager/nodelist/nodelist_update.h"
#include "platform/files/dos_find.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/speaker.h"

namespace {

constexpr int kInboundFiles = 50000;
constexpr int kMessages = 10000;
const std::vector<std::string> kNineMasks = {"*.PKT", "*.MO?", "*.TU?", "*.WE?", "*.TH?",
                                             "*.FR?", "*.SA?", "*.SU?", "*.??C"};

using BenchClock = std::chrono::steady_clock;

using bench::NoEnd;
using bench::NoKeyboard;
using bench::QuietWindow;

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// An inbound as a busy system keeps it: file-echo files by the thousand, a few packets,
// bundles and .TIC files, and names that match a mask but not its name test.
void FillInbound(const std::string& in) {
  const char* extensions[] = {"ZIP", "TXT", "LZH", "ARJ", "RAR", "PDF", "NFO", "DIZ"};
  for (int i = 0; i < kInboundFiles - 40; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "F%07d.%s", i, extensions[i % 8]);
    std::ofstream(in + name).put('x');
  }
  const char* packets[] = {"PKT", "MO0", "TU1", "WE2", "TH3", "FR4", "SA5", "SU6", "TIC", "T1C"};
  for (int i = 0; i < 40; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%05X.%s", i < 30 ? "000" : "PACKET", i, packets[i % 10]);
    std::ofstream(in + name).put('x');
  }
}

// Messages to other systems with a few for this one, as a folder of sent netmail that
// the mailer keeps.
void FillNetmail(const std::string& netmail) {
  for (int i = 1; i <= kMessages; ++i) {
    zpm::MessageHeader header;
    header.Set(zpm::msg_field::kToUserName, i % 1000 == 0 ? "Fred Sysop" : "Somebody Else");
    header.Set(zpm::msg_field::kFromUserName, "Joe Remote");
    header.Set(zpm::msg_field::kDestNet, static_cast<uint16_t>(i % 1000 == 0 ? 280 : 100));
    header.Set(zpm::msg_field::kDestNode, static_cast<uint16_t>(i % 1000 == 0 ? 4711 : i));
    std::string text = "\x01INTL 2:100/1 2:280/4711\r\x01MSGID: 2:280/4711 5d966000\rHello\r";
    WriteFile(netmail + std::to_string(i) + ".MSG", zpm::MessageBytes(header, text));
  }
}

// The task manager's parts for one scan, on the bench's directories.
struct Manager {
  zpm::SystemClock clock;
  zpm::VideoBuffer buffer;
  zpm::HeadlessRenderer renderer;
  NoKeyboard keyboard;
  zpm::SilentSpeaker speaker;
  zpm::Screen screen{buffer, renderer, keyboard, clock, speaker};
  QuietWindow window;
  zpm::Log log{clock, window};
  zpm::SignalPlayer signals{speaker, clock};
  zpm::Launcher launcher{renderer};
  NoEnd end;
  zpm::ManagerState state;
  zpm::ManagerHooks hooks;
  zpm::ManagerContext context{state, clock, screen, log, signals, launcher, end, hooks};

  explicit Manager(const std::string& root, bool with_nodelist = false) {
    zpm::ConfigRecord& config = state.config.record;
    config.Set(zpm::cfg::kSemaphore1, root + "/sem/");
    config.Set(zpm::cfg::kInbound, root + "/in/");
    config.Set(zpm::cfg::kSecInbound, root + "/in/");  // as a new configuration has it
    config.Set(zpm::cfg::kNetmail, root + "/netmail/");
    zpm::FieldRecord user = config.User(0);
    user.Set(zpm::user_field::kName, "Fred Sysop");
    config.SetUser(0, user);
    state.akas[0] = zpm::FidoAddress{2, 280, 4711, 0};
    state.dirs.manager = root + "/mgr/";
    zpm::ConnectInboundProcessing(context);
    if (!with_nodelist) return;
    zpm::NodelistListEntry entry;
    entry.Set(zpm::nodelist_field::kNodelistName, "NODELIST");
    entry.Set(zpm::nodelist_field::kNodediffName, "NODEDIFF");
    state.nodelists.push_back(entry);
    zpm::ConnectNodelistUpdate(context);
  }

  static void RaiseReceived(const std::string& root) { std::ofstream(root + "/sem/RECEIVED.001"); }
  void ReceivedEvent(const std::string& root) {
    zpm::SemaphoreSearch(context, root + "/sem/RECEIVED.*");
  }
  void NetmailRescan() {
    state.loop.netmail_stamp.reset();  // ZPRESCAN.NOW changed
    zpm::ProcessNetmailFolder(context);
  }
};

// Listing the inbound once, every name matched against all nine masks.
int InboundFloor(const std::string& in) {
  int matches = 0;
  DIR* d = opendir(in.c_str());
  while (dirent* e = readdir(d)) {
    for (const std::string& mask : kNineMasks) {
      if (zpm::MatchesWildcard(mask, e->d_name)) ++matches;
    }
  }
  closedir(d);
  return matches;
}

// Listing the folder once and reading each message's header once.
int NetmailFloor(const std::string& netmail) {
  int read = 0;
  DIR* d = opendir(netmail.c_str());
  unsigned char header[zpm::kMessageHeaderSize];
  while (dirent* e = readdir(d)) {
    if (!zpm::MatchesWildcard("*.MSG", e->d_name)) continue;
    int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header)) ++read;
    close(fd);
  }
  closedir(d);
  return read;
}

// The cases a child process runs; "prepare" brings it to where the case starts.
struct Case {
  std::function<void(Manager&, const std::string&)> prepare;
  std::function<void(Manager&, const std::string&)> run;
};

std::map<std::string, Case> Cases() {
  auto nothing = [](Manager&, const std::string&) {};
  return {
      {"inbound-floor", {nothing, [](Manager&, const std::string& r) { InboundFloor(r + "/in"); }}},
      {"received",
       {[](Manager&, const std::string& r) { Manager::RaiseReceived(r); },
        [](Manager& m, const std::string& r) { m.ReceivedEvent(r); }}},
      {"received-nodelist",
       {[](Manager&, const std::string& r) { Manager::RaiseReceived(r); },
        [](Manager& m, const std::string& r) { m.ReceivedEvent(r); }}},
      {"netmail-floor",
       {nothing, [](Manager&, const std::string& r) { NetmailFloor(r + "/netmail"); }}},
      {"netmail-first", {nothing, [](Manager& m, const std::string&) { m.NetmailRescan(); }}},
      {"netmail-rescan",
       {[](Manager& m, const std::string&) { m.NetmailRescan(); },
        [](Manager& m, const std::string&) { m.NetmailRescan(); }}},
  };
}

int RunChild(const std::string& name, const std::string& root, bool with_case) {
  Manager manager(root, name == "received-nodelist");
  Case c = Cases().at(name);
  c.prepare(manager, root);
  if (with_case) c.run(manager, root);
  return 0;
}

struct Syscalls {
  long total = -1;
  long getdents = 0;
};

Syscalls Traced(const std::string& self, const std::string& name, const std::string& root,
                bool with_case) {
  std::string out = root + "/strace.txt";
  std::string command = "strace -c -f -o '" + out + "' '" + self + "' --child " + name + " '" +
                        root + "' " + (with_case ? "1" : "0") + " >/dev/null 2>&1";
  Syscalls calls;
  if (std::system(command.c_str()) != 0) return calls;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string s; fields >> s;) f.push_back(s);
    if (f.size() < 5) continue;
    if (f.back() == "total") calls.total = std::atol(f[3].c_str());
    if (f.back().rfind("getdents", 0) == 0) calls.getdents += std::atol(f[3].c_str());
  }
  return calls;
}

// The case's own system calls: a run with it less a run without it.
Syscalls CaseSyscalls(const std::string& self, const std::string& name, const std::string& root) {
  Syscalls with = Traced(self, name, root, true);
  Syscalls without = Traced(self, name, root, false);
  if (with.total < 0 || without.total < 0) return {};
  return {with.total - without.total, with.getdents - without.getdents};
}

double BestMs(int runs, const std::function<void()>& before, const std::function<void()>& work) {
  double best = 1e18;
  for (int i = 0; i < runs; ++i) {
    before();
    BenchClock::time_point start = BenchClock::now();
    work();
    best = std::min(best,
                    std::chrono::duration<double, std::milli>(BenchClock::now() - start).count());
  }
  return best;
}

struct Figure {
  double ms = 0;
  Syscalls calls;
};

void Print(const char* what, const Figure& f, int per) {
  std::printf("  %-44s %8.2f ms  syscalls %7ld (%5.1f each)  getdents %5ld\n", what, f.ms,
              f.calls.total, per > 0 ? static_cast<double>(f.calls.total) / per : 0.0,
              f.calls.getdents);
}

void PrintRatio(const Figure& work, const Figure& floor) {
  std::printf(
      "  ratio to the floor: time %.2f  syscalls %.2f  listings %.2f\n",
      floor.ms > 0 ? work.ms / floor.ms : 0.0,
      floor.calls.total > 0 ? static_cast<double>(work.calls.total) / floor.calls.total : 0.0,
      floor.calls.getdents > 0 ? static_cast<double>(work.calls.getdents) / floor.calls.getdents
                               : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
    return RunChild(argv[2], argv[3], std::strcmp(argv[4], "1") == 0);
  }
  int runs = 7;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
  const std::string root = MakeTempRoot("zpmscan");
  if (root.empty()) return 1;
  for (const char* d : {"sem", "mgr", "in", "netmail"}) {
    std::filesystem::create_directory(root + "/" + d);
  }
  FillInbound(root + "/in/");
  FillNetmail(root + "/netmail/");
  // Past the coarse tick: the messages have been in the folder for a while.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  bool strace = std::system("command -v strace >/dev/null 2>&1") == 0;
  auto calls = [&](const char* name) {
    return strace ? CaseSyscalls(self, name, root) : Syscalls{};
  };
  auto none = [] {};

  Manager manager(root);
  Figure inbound_floor{BestMs(runs, none, [&] { InboundFloor(root + "/in"); }),
                       calls("inbound-floor")};
  Figure received{
      BestMs(
          runs, [&] { Manager::RaiseReceived(root); }, [&] { manager.ReceivedEvent(root); }),
      calls("received")};
  Manager with_nodelist(root, true);
  Figure nodelist{
      BestMs(
          runs, [&] { Manager::RaiseReceived(root); }, [&] { with_nodelist.ReceivedEvent(root); }),
      calls("received-nodelist")};
  std::printf("Received event, %d files in the inbound (secondary inbound the same):\n",
              kInboundFiles);
  Print("floor: one listing, nine masks", inbound_floor, 0);
  Print("Received event", received, 0);
  PrintRatio(received, inbound_floor);
  Print("... with one NODELIST.MGR entry", nodelist, 0);
  PrintRatio(nodelist, inbound_floor);

  Figure netmail_floor{BestMs(runs, none, [&] { NetmailFloor(root + "/netmail"); }),
                       calls("netmail-floor")};
  Manager cold(root);
  Figure first{BestMs(1, none, [&] { cold.NetmailRescan(); }), calls("netmail-first")};
  Figure rescan{BestMs(runs, none, [&] { cold.NetmailRescan(); }), calls("netmail-rescan")};
  std::printf("Netmail folder, %d stored messages:\n", kMessages);
  Print("floor: one listing, each header read once", netmail_floor, kMessages);
  Print("first scan (nothing read before)", first, kMessages);
  PrintRatio(first, netmail_floor);
  Print("rescan (messages unchanged)", rescan, kMessages);
  PrintRatio(rescan, netmail_floor);
  std::filesystem::remove_all(root);
  return 0;
}
