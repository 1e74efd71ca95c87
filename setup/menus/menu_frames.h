// The frames of the Main, System data and Miscellaneous menus, for the menus themselves
// and for the screens that stand over a menu and draw it again.
#pragma once

#include "foundation/ui/screen.h"
#include "setup/session/window_frame.h"

namespace zpm {

WindowFrame MainMenuFrame();
WindowFrame SystemDataMenuFrame(const Screen& screen);
WindowFrame MiscellaneousMenuFrame(const Screen& screen);

}  // namespace zpm
