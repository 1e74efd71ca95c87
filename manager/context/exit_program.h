// The one orderly way out of the task manager.
#pragma once

#include <string>

#include "manager/context/manager_context.h"

namespace zpm {

inline constexpr const char* kUserBreakMessage = "> User break, exiting";

// Removes the manager's own semaphores, saves ZPM_DATA.$$$, clears the manager's own
// BBS line, closes the log and ends the program through context.end with the
// errorlevel (10 for the user break message). The message is shown after the screen
// has been restored.
void ExitProgram(ManagerContext& context, int errorlevel, const std::string& message);

// What a log file that cannot be opened ends the program with.
std::string UnopenedLogMessage(const Log& log);
// The log file could not be opened again after a child program, the DOS shell or the
// sleep wait: the orderly exit with errorlevel 1 and that message. Callers first undo
// the semaphores of their own.
void ExitForUnopenedLog(ManagerContext& context);

}  // namespace zpm
