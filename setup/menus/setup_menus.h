// The Main, System data and Miscellaneous menus of the setup program.
#pragma once

#include "setup/setup_session.h"
#include "setup/window_frame.h"

namespace zpm {

// The main menu until the program ends; its exit code.
int RunMainMenu(SetupSession& session);
// The sub-menus, opened over the Main window (parent), which they show in slot 2.
void RunSystemDataMenu(SetupSession& session, const WindowFrame& parent);
void RunMiscellaneousMenu(SetupSession& session, const WindowFrame& parent);
// The about window (Main item 6); the Main window is closed meanwhile.
void ShowInformation(SetupSession& session);

// The menus' frames, for the screens that stand over a menu and draw it again.
WindowFrame MainMenuFrame();
WindowFrame SystemDataMenuFrame(const Screen& screen);
WindowFrame MiscellaneousMenuFrame(const Screen& screen);

}  // namespace zpm
