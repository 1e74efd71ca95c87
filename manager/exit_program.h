// The one orderly way out of the task manager.
#pragma once

#include <string>

#include "manager/manager_context.h"

namespace zpm {

inline constexpr const char* kUserBreakMessage = "> User break, exiting";

// Removes the manager's own semaphores, saves ZPM_DATA.$$$, clears the manager's own
// BBS line, closes the log and ends the program through context.end with the
// errorlevel (10 for the user break message). The message is shown after the screen
// has been restored.
void ExitProgram(ManagerContext& context, int errorlevel, const std::string& message);

}  // namespace zpm
