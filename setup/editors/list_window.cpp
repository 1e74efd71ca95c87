#include "setup/editors/list_window.h"

#include <optional>

#include "foundation/help_line.h"
#include "foundation/palette.h"
#include "foundation/windows.h"
#include "setup/entry_points.h"

namespace zpm {

void RunListWindow(SetupSession& session, const ListWindow& list) {
  Screen& screen = session.screen;
  if (list.parent) ShowFrameInactive(screen, *list.parent);
  if (list.full_screen) {
    OpenFullScreenWindow(screen, screen.palette()[slot::kStandardWindow], list.window.title);
  } else {
    OpenSetupWindow(screen, list.window);
  }
  if (!list.help.empty()) HelpLine(screen, list.help);
  screen.keyboard().Flush();
  GoBackTimer timer(session);
  for (;;) {
    list.draw();
    std::optional<SetupKey> key = ReadSetupKeyEvent(timer, screen);
    if (!key || !list.handle(*key)) break;
  }
  CloseWindow(screen);
  if (list.parent) ShowFrameActive(screen, *list.parent);
}

void EditFileFrom(SetupSession& session, const WindowFrame& window) {
  ShowFrameInactive(session.screen, window);
  EditFile(session);
  ShowFrameActive(session.screen, window);
}

}  // namespace zpm
