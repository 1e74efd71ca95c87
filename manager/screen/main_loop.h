// The task manager's main loop: one pass animates the indicators, blanks the screen
// when due, polls every 2 seconds, sounds the mail chime, keeps the clock and handles
// a waiting key. Every pass gives the time slice back at least once.
#pragma once

#include <cstdint>

#include "manager/manager_context.h"
#include "manager/waits.h"

namespace zpm {

// Updates the clock and, at every change of the minute, touches ZPALIVE.MGR, sounds
// the clock signal and runs the event check.
void ClockTick(ManagerContext& context, uint8_t colour);

// Blanks the screen.
void BlankScreen(ManagerContext& context);
// What every status line does to blanking: wakes the screen and restarts the
// timer when Blackout timer is above 4.
void NoteStatusLine(ManagerContext& context);

// Advances and draws the turning indicator of every node line (INDICATOR switch).
void AnimateIndicators(ManagerContext& context);

void RunLoopPass(ManagerContext& context);
// Runs passes until the program ends through the orderly exit.
[[noreturn]] void RunMainLoop(ManagerContext& context);

}  // namespace zpm
