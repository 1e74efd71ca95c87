#include "setup/editors/list_window.h"

#include <optional>

#include "foundation/help_line.h"
#include "foundation/palette.h"
#include "foundation/windows.h"
#include "setup/entry_points.h"

namespace zpm {

void RunListWindow(SetupSession& session, const ListWindow& list) {
  Screen& screen = session.screen;
  DimFrame(screen, list.parent);
  OpenTitledWindow(screen, list.window.frame, screen.palette()[slot::kStandardWindow],
                   list.window.title);
  HelpLine(screen, list.help);
  screen.keyboard().Flush();
  GoBackTimer timer(session);
  for (;;) {
    list.draw();
    std::optional<EditorKey> key = ReadEditorKey(timer, screen);
    if (!key || !list.handle(*key)) break;
  }
  CloseWindow(screen);
  LightFrame(screen, list.parent);
}

void EditFileFrom(SetupSession& session, const FramedTitle& window) {
  DimFrame(session.screen, window);
  EditFile(session);
  LightFrame(session.screen, window);
}

}  // namespace zpm
