/*
 * Opens setup windows and redraws their frames when the focus moves to a child window and back.
 * Colours are looked up in the palette at each call, so a changed palette shows at the next
 * redraw.
 */
#include "setup/session/window_frame.h"

#include "foundation/ui/windows.h"

namespace zpm {

void OpenSetupWindow(Screen& screen, const WindowFrame& frame) {
  OpenTitledWindow(screen, frame.rect, screen.palette()[slot::kStandardWindow], frame.title);
}

void ShowFrameInactive(Screen& screen, const WindowFrame& frame) {
  DrawFrame(screen, frame.rect, screen.palette()[slot::kInactiveFrame], FrameStyle::kSingle);
}

void ShowFrameActive(Screen& screen, const WindowFrame& frame) {
  DrawTitledFrame(screen, frame.rect, screen.palette()[slot::kStandardWindow], frame.title);
}

}  // namespace zpm
