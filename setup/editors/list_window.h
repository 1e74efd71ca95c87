// The list screens of the editors (User functions, System users, Function keys, the
// Event and Nodelist managers): a titled window, over its dimmed parent if it has one,
// redrawn before every key, until Esc or the GoBackTimer.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "setup/session/go_back_timer.h"
#include "setup/session/setup_session.h"
#include "setup/session/window_frame.h"

namespace zpm {

struct ListWindow {
  std::optional<WindowFrame> parent;  // shown inactive while the list is open
  WindowFrame window;
  std::string help;  // written when the list opens; empty: draw writes its own
  std::function<void()> draw;
  // false when the list is left (Esc).
  std::function<bool(const SetupKey& key)> handle;
  // The window fills the screen above the help line (the title is window's).
  bool full_screen = false;
};

void RunListWindow(SetupSession& session, const ListWindow& list);

// A list of count rows with a selection bar over its dimmed parent: Up and Down wrap,
// Enter opens the selected row, F1/Alt-H shows the documentation at section with the
// list's help text, F3/Alt-E starts the file editor, Esc or the GoBackTimer leave.
struct SelectionList {
  WindowFrame parent;
  WindowFrame window;
  std::string help;
  std::string section;
  int count = 0;
  std::function<void(int selected)> draw;
  std::function<void(int selected)> open;
};

void RunSelectionList(SetupSession& session, const SelectionList& list);

// The F3 / Alt-E file editor from a window, whose frame is dimmed meanwhile.
void EditFileFrom(SetupSession& session, const WindowFrame& window);

}  // namespace zpm
