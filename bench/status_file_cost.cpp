// What the status file adds to a pass of zpmgr, in one process on the headless parts:
// a monitor pass over 15 nodes beside the publisher's work after it, once with nothing
// changed (the document is built and compared, nothing written) and once with a new
// log line (built, compared and the file replaced), with the log window's 50 lines
// full and the whole status screen drawn.
//   bench_status_file_cost
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/headless_parts.h"
#include "bench/temp_root.h"
#include "foundation/launch/launcher.h"
#include "foundation/records/task_status_record.h"
#include "foundation/ui/screen.h"
#include "manager/context/signals.h"
#include "manager/monitor/task_monitor.h"
#include "manager/screen/screen_log_window.h"
#include "manager/screen/status_screen.h"
#include "manager/status/status_publisher.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/video_buffer.h"

namespace {

using BenchClock = std::chrono::steady_clock;
constexpr int kNodes = 15;
// Passes for each of the two publisher measurements; the monitor pass runs a tenth of them, which
// the average per pass makes comparable.
constexpr int kPasses = 1000;

void Touch(const std::string& path) { std::ofstream(path).put('\n'); }

// Average wall time of one call on the steady clock, which setting the system time does not
// disturb. work gets the pass number so that it can do something different each time; 1000 passes
// in 50 ms give 50.
template <typename Work>
double MicrosecondsEach(int passes, Work work) {
  BenchClock::time_point start = BenchClock::now();
  for (int i = 0; i < passes; ++i) work(i);
  std::chrono::duration<double, std::micro> spent = BenchClock::now() - start;
  return spent.count() / passes;
}

}  // namespace

int main() {
  const std::string root = MakeTempRoot("zpmbench");
  if (root.empty()) return 1;
  for (const char* d : {"sem", "mgr", "zp"}) std::filesystem::create_directory(root + "/" + d);
  zpm::WriteTaskStatusFile(root + "/mgr/SEMAFORE.MGR", {});
  // Creates every other file, BLALIVE.0, .2 and so on up to .14, eight in all.
  for (int n = 1; n <= kNodes; n += 2) Touch(root + "/sem/BLALIVE." + std::to_string(n - 1));

  // Built in order of need: each part is handed to later ones, so it must be declared before them,
  // and it is destroyed after them.
  zpm::SystemClock clock;
  zpm::VideoBuffer buffer;
  zpm::HeadlessRenderer renderer;
  bench::NoKeyboard keyboard;
  zpm::SilentSpeaker speaker;
  zpm::Screen screen(buffer, renderer, keyboard, clock, speaker);
  zpm::ManagerState state;
  zpm::ScreenLogWindow window(screen, state);
  zpm::Log log(clock, window);
  zpm::SignalPlayer signals(speaker, clock);
  zpm::Launcher launcher(renderer);
  bench::NoEnd end;
  zpm::ConfigRecord& config = state.config.record;
  config.Set(zpm::cfg::kDisplayInfo, 1);
  config.Set(zpm::cfg::kVisibleNodes, kNodes);
  config.Set(zpm::cfg::kBbsSoftware, 255);
  config.Set(zpm::cfg::kSemaphore1, root + "/sem/");
  state.dirs.manager = root + "/mgr/";
  state.dirs.mailer = root + "/zp/";
  zpm::ManagerHooks hooks;
  zpm::ManagerContext context{state, clock, screen, log, signals, launcher, end, hooks};
  zpm::DrawStatusScreen(context);
  for (int i = 0; i < 50; ++i)
    log.WriteStatus('+', "A line of the log window, number " + std::to_string(i));
  zpm::MonitorTasks(context, false);
  zpm::StatusPublisher publisher(context, window);
  // The first document is published before any timing, so that the unchanged passes have one to
  // compare with and its write is not charged to them.
  publisher.AfterPass();

  double monitor = MicrosecondsEach(kPasses / 10, [&](int) { zpm::MonitorTasks(context, true); });
  double unchanged = MicrosecondsEach(kPasses, [&](int) { publisher.AfterPass(); });
  // Taken between the two publisher runs, so the count printed at the end covers the second run
  // only.
  size_t writes = publisher.writer().writes();
  double changed = MicrosecondsEach(kPasses, [&](int i) {
    // The pass number makes each line differ from the one before, so the document changes every
    // time. The cost of writing the line to the log window is part of this figure.
    log.WriteStatus(' ', "Line " + std::to_string(i));
    publisher.AfterPass();
  });
  std::printf("monitor pass over %d nodes:              %8.1f us\n", kNodes, monitor);
  std::printf("status file, nothing changed (no write):  %8.1f us\n", unchanged);
  std::printf("status file, a new log line (written):    %8.1f us (%zu writes)\n", changed,
              publisher.writer().writes() - writes);
  // Must come before remove_all; file_size throws if the file was never written.
  std::printf("file size: %ju bytes\n",
              static_cast<uintmax_t>(std::filesystem::file_size(root + "/mgr/ZPMSTAT.JSON")));
  std::filesystem::remove_all(root);
  return 0;
}
