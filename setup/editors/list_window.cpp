/*
 * Runs a list window as a modal loop in which the draw and handle callbacks alternate until the
 * handler returns false or no key arrives in time. The selection list is built on that loop: its
 * selected row is a local that both callbacks capture by reference, so a key changes it and the
 * next draw shows it.
 */
#include "setup/editors/list_window.h"

#include <optional>

#include "foundation/ui/help_line.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "setup/session/entry_points.h"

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
  // Keys typed before the window opened must not act on the list.
  screen.keyboard().Flush();
  GoBackTimer timer(session);
  for (;;) {
    list.draw();
    std::optional<SetupKey> key = ReadSetupKeyEvent(timer, screen);
    // A timeout ends the loop without calling handle, so a handler neither sees it nor can keep
    // the window open.
    if (!key || !list.handle(*key)) break;
  }
  CloseWindow(screen);
  if (list.parent) ShowFrameActive(screen, *list.parent);
}

namespace {

// false when the list is left.
bool HandleSelectionKey(SetupSession& session, const SelectionList& list, UiKey key,
                        int& selected) {
  switch (key) {
    // Adding count first keeps the result from going negative: with 5 rows, Up from row 0 gives (0
    // + 4) % 5 = 4. The count must be above 0, as it is the divisor.
    case ui_key::kUp: selected = (selected + list.count - 1) % list.count; break;
    case ui_key::kDown: selected = (selected + 1) % list.count; break;
    case ui_key::kEnter: list.open(selected); break;
    case ui_key::kF1: ShowDocumentation(session, list.section, list.help); break;
    case ui_key::kF3: EditFileFrom(session, list.window); break;
    case ui_key::kEsc: return false;
    // A key without a meaning here returns at once, so the help line is rewritten only after a
    // handled one.
    default: return true;
  }
  HelpLine(session.screen, list.help);  // an editor or the manual had its own
  return true;
}

}  // namespace

void RunSelectionList(SetupSession& session, const SelectionList& list) {
  int selected = 0;
  RunListWindow(session,
                ListWindow{list.parent, list.window, list.help, [&] { list.draw(selected); },
                           [&](const SetupKey& key) {
                             return HandleSelectionKey(session, list, key.key, selected);
                           }});
}

void EditFileFrom(SetupSession& session, const WindowFrame& window) {
  ShowFrameInactive(session.screen, window);
  EditFile(session);
  ShowFrameActive(session.screen, window);
}

}  // namespace zpm
