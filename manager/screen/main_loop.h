// The task manager's main loop: one pass animates the indicators, blanks the screen
// when due, polls every 2 seconds, sounds the mail chime, keeps the clock and handles
// a waiting key. Every pass gives the time slice back at least once.
#pragma once

#include <cstdint>

#include "manager/manager_context.h"

namespace zpm {

// Shows the screen and waits briefly for input, so an idle manager uses next to no
// CPU. A stop signal (SIGTERM, SIGHUP, SIGINT) ends the program here as a user break.
void ReleaseTimeSlice(ManagerContext& context);

// For the waits that hold semaphores of their own (the sleep wait, the freeze wait,
// the pause after a program): they wait with WaitBriefly, give up when a stop is
// requested, undo what they set up and only then end through EndIfStopRequested.
bool StopRequested(ManagerContext& context);
void WaitBriefly(ManagerContext& context);
void EndIfStopRequested(ManagerContext& context);

// Updates the clock and, at every change of the minute, touches ZPALIVE.MGR, sounds
// the clock signal and runs the event check.
void ClockTick(ManagerContext& context, uint8_t colour);

// Blanks or wakes the screen.
void BlankScreen(ManagerContext& context);
void WakeScreen(ManagerContext& context);
// Restarts the blanking timer when Screen blanking is on.
void RestartBlankingTimer(ManagerContext& context);
// What every status line does to blanking: wakes the screen and restarts the
// timer when Blackout timer is above 4.
void NoteStatusLine(ManagerContext& context);

// Advances and draws the turning indicator of every node line (INDICATOR switch).
void AnimateIndicators(ManagerContext& context);

void RunLoopPass(ManagerContext& context);
// Runs passes until the program ends through the orderly exit.
[[noreturn]] void RunMainLoop(ManagerContext& context);

}  // namespace zpm
