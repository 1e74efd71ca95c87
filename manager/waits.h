// The waits every subsystem shares: giving the time slice back while waiting, ending a
// wait when a stop is requested, and waking the blanked screen when work starts; and
// the status line that says the manager is idle again.
#pragma once

#include <cstdint>

#include "manager/manager_context.h"

namespace zpm {

inline constexpr const char* kWaitingLine = "Waiting for new mail or files";

// Shows the screen and waits briefly for input, so an idle manager uses next to no
// CPU. A stop signal (SIGTERM, SIGHUP, SIGINT) ends the program here as a user break.
void ReleaseTimeSlice(ManagerContext& context);

// For the waits that hold semaphores of their own (the sleep wait, the freeze wait,
// the pause after a program): they wait with WaitBriefly, give up when a stop is
// requested, undo what they set up and only then end through EndIfStopRequested.
bool StopRequested(ManagerContext& context);
void WaitBriefly(ManagerContext& context);
// Shows the screen and waits until input, a resize or a signal comes or ms (at most a
// second) have passed: for waits whose next due moment is known.
void WaitAtMost(ManagerContext& context, int64_t ms);
void EndIfStopRequested(ManagerContext& context);

// Wakes a blanked screen.
void WakeScreen(ManagerContext& context);
// Restarts the blanking timer when Screen blanking is on.
void RestartBlankingTimer(ManagerContext& context);

}  // namespace zpm
