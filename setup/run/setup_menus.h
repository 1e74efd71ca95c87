// The Main, System data and Miscellaneous menus of the setup program.
#pragma once

#include "setup/session/setup_session.h"
#include "setup/session/window_frame.h"

namespace zpm {

// The main menu until the program ends; its exit code.
int RunMainMenu(SetupSession& session);
// The sub-menus, opened over the Main window (parent), which they show in slot 2.
void RunSystemDataMenu(SetupSession& session, const WindowFrame& parent);
void RunMiscellaneousMenu(SetupSession& session, const WindowFrame& parent);
// The about window (Main item 6); the Main window is closed meanwhile.
void ShowInformation(SetupSession& session);

}  // namespace zpm
