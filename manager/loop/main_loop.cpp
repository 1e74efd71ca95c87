#include "manager/loop/main_loop.h"

#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "foundation/run/timers.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/windows.h"
#include "manager/context/exit_program.h"
#include "manager/context/waits.h"
#include "manager/loop/key_commands.h"
#include "manager/loop/semaphore_poll.h"
#include "manager/screen/node_window.h"
#include "manager/screen/status_screen.h"
#include "manager/state/host.h"
#include "platform/files/directory_cache.h"

namespace zpm {
namespace {

constexpr uint32_t kChimeSeconds = 30;

bool BlankingOn(ManagerContext& context) { return context.config().Get(cfg::kScreenBlanking); }

void PollWhenDue(ManagerContext& context) {
  LoopState& loop = context.state.loop;
  EndIfStopRequested(context);
  if (!TimerExpired(loop.poll_timer, context.clock)) return;
  // Each watched directory is listed once for the whole poll; what another program
  // changes meanwhile is seen at the next poll.
  DirectoryPass pass;
  CallHook(context.hooks.monitor_tasks, true);
  UpdateSuppressionFlags(context);
  Poll(context);
  DrawIndicators(context);
  SetTimer(loop.poll_timer, context.clock, kPollSeconds);
}

void SoundMailChime(ManagerContext& context) {
  LoopState& loop = context.state.loop;
  bool due = loop.mail_waiting && TimerExpired(loop.chime_timer, context.clock) &&
             context.config().Get(cfg::kMailWaiting);
  if (due && context.signals.InsideAudioWindow()) {
    context.signals.Play(Signal::kMailWaiting);
    SetTimer(loop.chime_timer, context.clock, kChimeSeconds);
  }
}

// The idle loop's wait: until the next poll, the next minute of the clock, the
// @-event's repeat, the blanking and the mail chime, whichever comes first; a key, a
// resize or a signal ends it sooner. A timer that has run out without its work being
// done (the chime switched off or outside the audio window) is no due moment: the
// chime waits for the minute at which the window opens. The spinning indicators
// keep the short time slice.
void IdleWait(ManagerContext& context) {
  LoopState& loop = context.state.loop;
  if (context.state.switches.indicator) {
    WaitBriefly(context);
    return;
  }
  DueWait wait;
  wait.Until(loop.poll_timer, context.clock)
      .Until(MillisecondsToNextMinute(context.clock))
      .Until(loop.event_timer, context.clock);
  if (BlankingOn(context) && !loop.blanked) wait.Until(loop.blanking_timer, context.clock);
  if (loop.mail_waiting) wait.Until(loop.chime_timer, context.clock);
  WaitUntilDue(context, wait);
}

}  // namespace

void BlankScreen(ManagerContext& context) {
  context.state.loop.blanked = true;
  context.screen.renderer().SetBlanked(true);
}

void NoteStatusLine(ManagerContext& context) {
  if (context.config().Get(cfg::kBlackoutTimer) <= 4) return;
  WakeScreen(context);
  RestartBlankingTimer(context);
}

void ClockTick(ManagerContext& context, uint8_t colour) {
  LoopState& loop = context.state.loop;
  LocalTime now = context.clock.Now();
  if (now.minute == loop.last_minute) return;
  bool first = loop.last_minute == -1;
  CreateSemaphore(context.log, context.Semaphore1() + manager_semaphore::kAlive);
  DrawClock(context, colour);
  if (context.config().Get(cfg::kClock) && !first) context.signals.Play(Signal::kClock);
  CallHook(context.hooks.check_events, first);
  loop.last_minute = now.minute;
}

void AnimateIndicators(ManagerContext& context) {
  if (!context.state.switches.indicator) return;
  static const char kPhases[] = {'|', '/', '-', '\\', '|', '/', '-', '\\'};
  NodeWindowLayout layout = NodeWindowOf(context.config());
  uint8_t normal = context.screen.palette()[slot::kNormalText];
  for (int i = 1; i <= layout.lines; ++i) {
    int& phase = context.state.loop.indicator_phase[i - 1];
    WriteBeneath(context.screen, 11, layout.NodeRow(i), normal, std::string(1, kPhases[phase & 7]));
    phase = (phase + 1) & 7;
  }
}

void RunTimedWork(ManagerContext& context) {
  bool& running = context.state.loop.timed_work_running;
  if (running) return;
  running = true;
  struct Done {
    bool& running;
    ~Done() { running = false; }
  } done{running};
  CallHook(context.hooks.repeat_default_event);
  PollWhenDue(context);
  SoundMailChime(context);
  ClockTick(context, context.screen.palette()[slot::kClock]);
  CallHook(context.hooks.publish_status);
}

void WorkWhileDialogWaits(ManagerContext& context) {
  const LoopState& loop = context.state.loop;
  if (!loop.running || loop.timed_work_running) return;
  AnimateIndicators(context);
  RunTimedWork(context);
}

void RunLoopPass(ManagerContext& context) {
  LoopState& loop = context.state.loop;
  AnimateIndicators(context);
  if (BlankingOn(context) && !loop.blanked && TimerExpired(loop.blanking_timer, context.clock)) {
    BlankScreen(context);
  }
  RunTimedWork(context);
  Keyboard& keyboard = context.screen.keyboard();
  if (keyboard.KeyWaiting()) {
    HandleKey(context, keyboard.ReadKey());
  } else {
    EndIfStopRequested(context);
    IdleWait(context);
  }
}

void RunMainLoop(ManagerContext& context) {
  context.state.loop.running = true;
  for (;;) RunLoopPass(context);
}

}  // namespace zpm
