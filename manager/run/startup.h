// The task manager's start: the checks and loads before the first screen, then the
// status screen and the first passes of the work that the main loop repeats.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "manager/context/manager_context.h"

namespace zpm {

struct StartupOutcome {
  bool proceed = false;
  int errorlevel = 0;
  std::string message;  // shown as a plain line when not proceeding
  std::string hint;     // shown below it: what to do, when the cause is known
};

// The two banner lines that every start writes first.
void WriteBanner(std::ostream& out);
// --help and -h: the banner and the usage text, as -? shows them, without looking at
// the environment or any file.
void ShowHelp(std::ostream& out);

// Everything up to the status screen: environment, switches, SETUP.MGR, BL.SYS,
// NODELIST.MGR, ZPM_DATA.$$$, the BBS environment, EVENT.MGR. Plain lines (the
// banner, the usage text) go to out. Nothing is created or deleted.
StartupOutcome PrepareStartup(ManagerState& state, const std::vector<std::string>& parameters,
                              std::ostream& out);

// From the log on: opens the log, draws the status screen and runs the first monitor
// pass, netmail scan, fax check and poll. False when the log cannot be opened or
// another manager runs on this directory (errorlevel 1); the exit message then says so.
bool StartOnScreen(ManagerContext& context);

}  // namespace zpm
