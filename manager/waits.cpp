/*
 * Holds the waits and the stop test they share. Both waits present the screen buffer before they
 * block, so that finished drawing is visible meanwhile.
 */
#include "manager/waits.h"

#include <algorithm>

#include "foundation/screen.h"
#include "foundation/timers.h"
#include "manager/startup/exit_program.h"

namespace zpm {

bool StopRequested(ManagerContext& context) {
  // An unset hook counts as no stop requested.
  return context.hooks.stop_requested && context.hooks.stop_requested();
}

void WaitBriefly(ManagerContext& context) {
  context.screen.renderer().Present(context.screen.buffer());
  // Calls the overload that takes a keyboard. The one in this file takes the context and calls
  // WaitBriefly, so passing the context here would recurse without end.
  ReleaseTimeSlice(context.screen.keyboard());
}

void WaitAtMost(ManagerContext& context, int64_t ms) {
  constexpr int64_t kLongestWaitMs = 1000;
  context.screen.renderer().Present(context.screen.buffer());
  // 0 or a negative time becomes 1 ms and 5000 becomes 1000. Clamping before the cast keeps large
  // values within int.
  context.screen.keyboard().WaitForInput(
      static_cast<int>(std::clamp<int64_t>(ms, 1, kLongestWaitMs)));
}

void EndIfStopRequested(ManagerContext& context) {
  if (StopRequested(context)) ExitProgram(context, 0, kUserBreakMessage);
}

void ReleaseTimeSlice(ManagerContext& context) {
  // The stop is tested before waiting, so a request already made is not held up by another wait.
  EndIfStopRequested(context);
  WaitBriefly(context);
}

void WakeScreen(ManagerContext& context) {
  if (!context.state.loop.blanked) return;
  context.state.loop.blanked = false;
  context.screen.renderer().SetBlanked(false);
}

void RestartBlankingTimer(ManagerContext& context) {
  if (!context.config().Get(cfg::kScreenBlanking)) return;
  SetTimer(context.state.loop.blanking_timer, context.clock,
           context.config().Get(cfg::kBlackoutTimer));
}

}  // namespace zpm
