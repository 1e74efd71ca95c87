// Times the task status monitor: one pass over 15 nodes in assorted states, and the
// identification of a session whose remote is found only by walking a nodelist of
// 50,000 entries.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/headless_parts.h"
#include "bench/temp_root.h"
#include "foundation/launch/launcher.h"
#include "foundation/records/session_work_file.h"
#include "foundation/records/task_status_record.h"
#include "foundation/run/log.h"
#include "foundation/ui/screen.h"
#include "manager/context/manager_context.h"
#include "manager/context/signals.h"
#include "manager/monitor/session_identification.h"
#include "manager/monitor/task_monitor.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/speaker.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace {

constexpr size_t kEntries = 50000;
// Sets both the number of nodes the configuration shows and the number of tasks given semaphore
// files below, so the two stay in step.
constexpr int kNodes = 15;

using BenchClock = std::chrono::steady_clock;

double MillisecondsSince(BenchClock::time_point start) {
  return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

using bench::NoEnd;
using bench::NoKeyboard;
using bench::QuietWindow;

// Gives each index its own address, rising with the index: 20,000 entries to a zone, 50 to a net.
// Index 49,999 becomes zone 3, net 200, node 50, the last address of the list.
zpm::FidoAddress AddressOf(size_t i) {
  return zpm::FidoAddress{static_cast<uint16_t>(1 + i / 20000),
                          static_cast<uint16_t>(1 + (i % 20000) / 50),
                          static_cast<uint16_t>(1 + i % 50), 0};
}

// Leaves a file of one zero byte. The temporary stream closes at the end of the statement, so the
// file is complete before the next call looks for it.
void Touch(const std::string& path) { std::ofstream(path).put('\0'); }

}  // namespace

int main() {
  const std::string root = MakeTempRoot("zpmbench");
  if (root.empty()) return 1;
  for (const char* d : {"sem", "mgr", "zp", "nodelist"}) {
    std::filesystem::create_directory(root + "/" + d);
  }
  // The trailing slash matters, as file names are appended to this string directly.
  const std::string sem = root + "/sem/";

  std::vector<zpm::NodelistEntry> entries(kEntries);
  for (size_t i = 0; i < kEntries; ++i) {
    entries[i].address = AddressOf(i);
    entries[i].system_name = "Bench System " + std::to_string(i);
    entries[i].location = "Somewhere";
    entries[i].sysop = "Sysop";
    entries[i].phone = "1-555-0100";
    entries[i].speed = 33600;
  }
  std::string error;
  if (!zpm::WriteNodelistIndex(root + "/nodelist", entries, {}, &error)) {
    std::fprintf(stderr, "nodelist: %s\n", error.c_str());
    return 1;
  }
  zpm::WriteTaskStatusFile(root + "/mgr/SEMAFORE.MGR", {});

  zpm::SystemClock clock;
  zpm::VideoBuffer buffer;
  zpm::HeadlessRenderer renderer;
  NoKeyboard keyboard;
  zpm::SilentSpeaker speaker;
  zpm::Screen screen(buffer, renderer, keyboard, clock, speaker);
  QuietWindow window;
  zpm::Log log(clock, window);
  zpm::SignalPlayer signals(speaker, clock);
  zpm::Launcher launcher(renderer);
  NoEnd end;
  zpm::ManagerState state;
  // A reference into the state, so the settings below reach the monitor through the context.
  zpm::ConfigRecord& config = state.config.record;
  config.Set(zpm::cfg::kDisplayInfo, 1);
  config.Set(zpm::cfg::kVisibleNodes, kNodes);
  config.Set(zpm::cfg::kBbsSoftware, 255);
  config.Set(zpm::cfg::kSemaphore1, sem);
  config.Set(zpm::cfg::kNodelist, root + "/nodelist/");
  state.dirs.manager = root + "/mgr/";
  state.dirs.mailer = root + "/zp/";
  zpm::ManagerHooks hooks;
  zpm::ManagerContext context{state, clock, screen, log, signals, launcher, end, hooks};

  // Nodes in turn waiting, frozen, in terminal mode and inactive.
  for (int n = 1; n <= kNodes; ++n) {
    // Nodes count from 1 and tasks from 0. Node 6 is task 5 and gets BLALIVE.5 and BLFROZEN.5;
    // node 7 gets BLALIVE.6 and ZPINTERM.6; node 8 gets no file at all, which makes it inactive.
    int task = n - 1;
    if (n % 4 != 0) Touch(sem + "BLALIVE." + std::to_string(task));
    if (n % 4 == 2) Touch(sem + "BLFROZEN." + std::to_string(task));
    if (n % 4 == 3) Touch(sem + "ZPINTERM." + std::to_string(task));
  }
  // An untimed pass first takes in the files just made, so the 100 timed passes meet semaphore
  // files that no longer change.
  zpm::MonitorTasks(context, false);
  BenchClock::time_point start = BenchClock::now();
  constexpr int kPasses = 100;
  for (int i = 0; i < kPasses; ++i) zpm::MonitorTasks(context, true);
  std::printf("monitor pass over %d nodes: %.3f ms\n", kNodes, MillisecondsSince(start) / kPasses);

  // A session with the last system of the list, known neither from earlier sessions
  // nor from PASSWORD.CFG.
  Touch(zpm::SessionWorkFileName(sem, 0, AddressOf(kEntries - 1)));
  // The clock restarts after the session file is made, which leaves only the pass itself in the
  // figure. This is a single pass and not an average, because the session is new to the monitor
  // only once.
  start = BenchClock::now();
  zpm::MonitorTasks(context, true);
  std::printf("session identified by the nodelist walk (%zu entries): %.3f ms -> %s\n", kEntries,
              MillisecondsSince(start), state.monitor.Node(1).remote_address.c_str());
  std::filesystem::remove_all(root);
  return 0;
}
