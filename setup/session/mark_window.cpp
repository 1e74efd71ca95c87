/*
 * Runs a window of marks as a loop of draw, key and action, keeping no more than the selected
 * position itself. Toggles reach the caller's marks at once, so after a false result the caller
 * must discard them.
 */
#include "setup/session/mark_window.h"

#include <optional>

#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "setup/session/go_back_timer.h"

namespace zpm {
namespace {

// Up and Down wrap round: with 7 positions, Up from 0 gives (0 + 7 - 1) % 7 = 6. The count must be
// above zero, since it is the divisor.
int Moved(const MarkWindow& marks, int position, UiKey key) {
  const int count = marks.positions;
  if (key == ui_key::kUp) return (position + count - 1) % count;
  if (key == ui_key::kDown) return (position + 1) % count;
  return marks.move ? marks.move(position, key) : position;
}

bool RunMarks(SetupSession& session, const MarkWindow& marks) {
  GoBackTimer timer(session);
  int position = 0;
  for (;;) {
    marks.draw(position);
    std::optional<UiKey> key = ReadSetupKey(timer, session.screen);
    if (!key || *key == ui_key::kEsc) return false;
    if (*key == ui_key::kEnter) return true;
    // Space goes on to Moved as well, so a move callback must return the position unchanged for
    // keys it does not use.
    if (*key == ' ') marks.toggle(position);
    position = Moved(marks, position, *key);
  }
}

}  // namespace

bool RunMarkWindow(SetupSession& session, const MarkWindow& marks) {
  Screen& screen = session.screen;
  OpenSetupWindow(screen, marks.frame);
  HelpLine(screen, "~Space~-Select ~Enter~-Save ~Esc~-Exit");
  const bool saved = RunMarks(session, marks);
  CloseWindow(screen);
  return saved;
}

}  // namespace zpm
