// The frame of a setup window as its screen or menu draws it again: in Palette slot
// 2 while a child window is open, in slot 3 with its title when it is active again.
#pragma once

#include <string>

#include "foundation/ui/screen.h"

namespace zpm {

struct WindowFrame {
  Rect rect;
  std::string title;
};

// Opens the window in the standard colour (slot 3) with its title and a shadow.
void OpenSetupWindow(Screen& screen, const WindowFrame& frame);
// The frame in slot 2, without its title.
void ShowFrameInactive(Screen& screen, const WindowFrame& frame);
// The frame in slot 3 with its title.
void ShowFrameActive(Screen& screen, const WindowFrame& frame);

}  // namespace zpm
