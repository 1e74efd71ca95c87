// The weekly schedule of EVENT.MGR: once a minute the scheduler finds the event in
// force, runs the program of a due "Execute" event or ends the task manager for an
// "eXternal" one; between events the default event's program can repeat.
#pragma once

#include <string_view>

#include "manager/context/manager_context.h"

namespace zpm {

// Evaluates the schedule once. report is clear on the first call after startup:
// then neither the netmail folder is scanned nor the waiting line written. Stamps
// the record of an event it starts in EVENT.MGR. Ends the task manager for an
// eXternal event and when EVENT.MGR or its default event is missing.
void CheckEvents(ManagerContext& context, bool report);

// Runs an event's command line: "?nn" ends the task manager with errorlevel nn, a
// batch file runs through COMSPEC, every program runs in its own directory.
void RunEventCommand(ManagerContext& context, std::string_view command);

// The default event's program, every Delay seconds while that event is in force.
void RepeatDefaultEvent(ManagerContext& context);

// Starts the repeat timer when the event in force is the default event with a
// Filename and a Delay above 0 (at startup, once the first minute has been checked).
void StartDefaultEventTimer(ManagerContext& context);

// Sets hooks.check_events and hooks.repeat_default_event.
void ConnectEventScheduler(ManagerContext& context);

}  // namespace zpm
