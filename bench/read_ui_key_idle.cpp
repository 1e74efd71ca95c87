// How much CPU an idle key wait costs: ten seconds in ReadUiKey with no key coming,
// on the real terminal keyboard reader (fed by a pipe that stays silent).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "foundation/ui/screen.h"
#include "foundation/ui/ui_keys.h"
#include "platform/process/clock.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/video_buffer.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  int wait_seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return 1;
  zpm::SystemClock clock;
  zpm::VideoBuffer buffer(80, 25);
  zpm::HeadlessRenderer renderer;
  zpm::TerminalKeyboard keyboard(pipe_fds[0]);
  zpm::SilentSpeaker speaker;
  zpm::Screen screen(buffer, renderer, keyboard, clock, speaker);

  double cpu_before = CpuSeconds();
  auto wall_before = std::chrono::steady_clock::now();
  auto key = zpm::ReadUiKeyUntil(screen, zpm::ClockMilliseconds(clock) + wait_seconds * 1000);
  double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  double cpu = CpuSeconds() - cpu_before;
  std::printf("waited %.2f s in ReadUiKey (%s), CPU time %.4f s (%.3f%%), %d screen updates\n",
              wall, key ? "key" : "no key", cpu, 100.0 * cpu / wall, renderer.presents());
  return 0;
}
