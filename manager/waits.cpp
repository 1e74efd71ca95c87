#include "manager/waits.h"

#include <algorithm>

#include "foundation/screen.h"
#include "foundation/timers.h"
#include "manager/startup/exit_program.h"
#include "platform/directory_cache.h"

namespace zpm {

bool StopRequested(ManagerContext& context) {
  return context.hooks.stop_requested && context.hooks.stop_requested();
}

// Each wait ends the trust of the pass's listings: a loop waiting inside a poll for a
// semaphore to come or go must see what other programs do meanwhile.

void WaitBriefly(ManagerContext& context) {
  DistrustDirectoryListings();
  context.screen.renderer().Present(context.screen.buffer());
  ReleaseTimeSlice(context.screen.keyboard());
}

void WaitAtMost(ManagerContext& context, int64_t ms) {
  constexpr int64_t kLongestWaitMs = 1000;
  DistrustDirectoryListings();
  context.screen.renderer().Present(context.screen.buffer());
  context.screen.keyboard().WaitForInput(
      static_cast<int>(std::clamp<int64_t>(ms, 1, kLongestWaitMs)));
}

void EndIfStopRequested(ManagerContext& context) {
  if (StopRequested(context)) ExitProgram(context, 0, kUserBreakMessage);
}

void ReleaseTimeSlice(ManagerContext& context) {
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
