/*
 * Holds the manager still until something happens, without losing sight of stop requests.
 * WaitWhile is the full loop: it tests its condition, then alternates between looking at stops and
 * keys and blocking in WaitUntilDue. Both short waits present the screen buffer first, so what was
 * drawn before is visible while they block.
 */
#include "manager/context/waits.h"

#include "foundation/ui/screen.h"
#include "manager/context/exit_program.h"
#include "manager/state/host.h"

namespace zpm {

namespace {

// Hands the waiting keys to ends_on; true when one of them ends the wait.
bool KeyEnds(Keyboard& keyboard, const std::function<bool(KeyEvent)>& ends_on) {
  while (keyboard.KeyWaiting()) {
    // Keys behind the one that ends the wait stay unread for whoever reads next.
    if (ends_on(keyboard.ReadKey())) return true;
  }
  return false;
}

}  // namespace

bool StopRequested(ManagerContext& context) {
  // An unconnected hook means no request; calling an empty std::function would throw.
  return context.hooks.stop_requested && context.hooks.stop_requested();
}

void EndIfStopRequested(ManagerContext& context) {
  if (StopRequested(context)) ExitProgram(context, 0, kUserBreakMessage);
}

void WaitUntilDue(ManagerContext& context, const DueWait& wait) {
  context.screen.renderer().Present(context.screen.buffer());
  context.screen.keyboard().WaitForInput(wait.ms());
}

void WaitBriefly(ManagerContext& context) {
  context.screen.renderer().Present(context.screen.buffer());
  ReleaseTimeSlice(context.screen.keyboard());
}

WaitEnd WaitWhile(ManagerContext& context, const std::function<bool()>& holds,
                  const std::function<bool(KeyEvent)>& ends_on) {
  Keyboard& keyboard = context.screen.keyboard();
  Timer next_test;
  while (holds()) {
    SetTimer(next_test, context.clock, kPollSeconds);
    // holds() is asked again only when this timer has run out, so a condition that goes away just
    // after a test is noticed about 2 seconds later.
    while (!TimerExpired(next_test, context.clock)) {
      if (StopRequested(context)) return WaitEnd::kStop;
      if (KeyEnds(keyboard, ends_on)) return WaitEnd::kKey;
      WaitUntilDue(context, DueWait().Until(next_test, context.clock));
    }
  }
  return WaitEnd::kConditionGone;
}

void WakeScreen(ManagerContext& context) {
  if (!context.state.loop.blanked) return;
  context.state.loop.blanked = false;
  context.screen.renderer().SetBlanked(false);
}

void RestartBlankingTimer(ManagerContext& context) {
  // With blanking off, the timer keeps whatever value it had.
  if (!context.config().Get(cfg::kScreenBlanking)) return;
  SetTimer(context.state.loop.blanking_timer, context.clock,
           context.config().Get(cfg::kBlackoutTimer));
}

}  // namespace zpm
