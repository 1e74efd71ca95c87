// The list screens of the editors (User functions, System users, Function keys): a
// titled window over its dimmed parent, redrawn before every key, until Esc or the
// GoBackTimer.
#pragma once

#include <functional>
#include <string>

#include "setup/go_back_timer.h"
#include "setup/setup_session.h"
#include "setup/window_frame.h"

namespace zpm {

struct ListWindow {
  WindowFrame parent;
  WindowFrame window;
  std::string help;
  std::function<void()> draw;
  // false when the list is left (Esc).
  std::function<bool(const SetupKey& key)> handle;
};

void RunListWindow(SetupSession& session, const ListWindow& list);

// The F3 / Alt-E file editor from a window, whose frame is dimmed meanwhile.
void EditFileFrom(SetupSession& session, const WindowFrame& window);

}  // namespace zpm
