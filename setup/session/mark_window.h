// The windows of marks (the event's days, a program's Check drives): Space toggles the
// mark of the selected position, Enter saves, Esc and the GoBackTimer leave unsaved.
#pragma once

#include <functional>

#include "foundation/ui/screen.h"
#include "setup/session/setup_session.h"
#include "setup/session/window_frame.h"

namespace zpm {

struct MarkWindow {
  WindowFrame frame;
  int positions = 0;
  // Every position drawn, the selected one highlighted.
  std::function<void(int selected)> draw;
  std::function<void(int position)> toggle;
  // Where a key other than Up and Down moves the selection (Left and Right between
  // columns); empty: nowhere.
  std::function<int(int position, UiKey key)> move = {};
};

// Opens the window until it is left; true when Enter saved the marks.
bool RunMarkWindow(SetupSession& session, const MarkWindow& marks);

}  // namespace zpm
