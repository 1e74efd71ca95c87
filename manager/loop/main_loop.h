// The task manager's main loop: one pass animates the indicators, blanks the screen
// when due, polls every 2 seconds, sounds the mail chime, keeps the clock and handles
// a waiting key. Every pass gives the time slice back at least once.
#pragma once

#include <cstdint>

#include "manager/context/manager_context.h"
#include "manager/context/waits.h"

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

// The work of a pass that waits for no key: the @-event's repeat, the poll when due,
// the mail chime and the clock. It never runs inside itself, so a wait within that
// work (a dialog of a program it starts, say) does not start it again.
void RunTimedWork(ManagerContext& context);
// What a dialog's key wait does for the status screen once the main loop runs: the
// indicators and the timed work, so that mail goes on while the sysop types and
// what it reports is in the log window when the dialog closes.
void WorkWhileDialogWaits(ManagerContext& context);

void RunLoopPass(ManagerContext& context);
// Runs passes until the program ends through the orderly exit.
[[noreturn]] void RunMainLoop(ManagerContext& context);

}  // namespace zpm
