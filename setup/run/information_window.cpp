#include <string>

#include "foundation/run/version.h"
#include "foundation/ui/windows.h"
#include "setup/run/setup_menus.h"
#include "setup/session/go_back_timer.h"

namespace zpm {

void ShowInformation(SetupSession& session) {
  Screen& screen = session.screen;
  CloseWindow(screen);  // the Main window; the menu opens it again
  SaveScreen(screen, 1);
  const Rect window{3, 6, 78, 17};
  OpenWindow(screen, window, 0x1F, FrameStyle::kSingle);
  const std::string text = "ZenoPost Task Manager " + std::string(kVersionText);
  const int width = window.right - window.left - 1;
  WriteAt(screen, window.left + 1 + (width - static_cast<int>(text.size())) / 2, 8, 0x1F, text);
  GoBackTimer timer(session);
  ReadSetupKey(timer, screen);
  CloseWindow(screen);
  RestoreScreen(screen, 1);
  FreeScreen(screen, 1);
}

}  // namespace zpm
