// The waits every subsystem shares: blocking until the next due moment, ending a wait
// when a stop is requested, and waking the blanked screen when work starts; and the
// status line that says the manager is idle again.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/run/timers.h"
#include "manager/context/manager_context.h"
#include "platform/terminal/keyboard.h"

namespace zpm {

inline constexpr const char* kWaitingLine = "Waiting for new mail or files";

// The semaphore poll's interval; the waits that test a semaphore test it as often.
inline constexpr uint32_t kPollSeconds = 2;

// For the waits that hold semaphores of their own (the sleep wait, the freeze waits,
// the pause after a program): they give up when a stop is requested, undo what they
// set up and only then end through EndIfStopRequested.
bool StopRequested(ManagerContext& context);
void EndIfStopRequested(ManagerContext& context);

// Shows the screen and blocks until input, a resize or a signal comes or the wait's
// due moment (at the latest kLongestWaitMs) has come.
void WaitUntilDue(ManagerContext& context, const DueWait& wait);
// The same for the short time slice, which the spinning indicators (INDICATOR) keep.
void WaitBriefly(ManagerContext& context);

// How a WaitWhile ended.
enum class WaitEnd { kConditionGone, kKey, kStop };

// Waits while holds() is true, testing it at once and then every kPollSeconds; every
// key that comes meanwhile goes to ends_on(), at once, and ends the wait when it says
// so. A stop request ends the wait too.
WaitEnd WaitWhile(ManagerContext& context, const std::function<bool()>& holds,
                  const std::function<bool(KeyEvent)>& ends_on);

// Wakes a blanked screen.
void WakeScreen(ManagerContext& context);
// Restarts the blanking timer when Screen blanking is on.
void RestartBlankingTimer(ManagerContext& context);

}  // namespace zpm
