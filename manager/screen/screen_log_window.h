// The log window of the status screen: rows 3..16, columns 3..78, above the node
// lines. It keeps no history of its own: every new line is added to what the screen
// shows, read back from the cell buffer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/log.h"

namespace zpm {

class Screen;
struct ManagerState;

class ScreenLogWindow : public LogWindow {
 public:
  // on_line runs after every line (it wakes a blanked screen and restarts the
  // blanking timer as the configuration asks).
  ScreenLogWindow(Screen& screen, const ManagerState& state, std::function<void()> on_line = {});

  void AddLine(std::string_view line) override;
  void ShowMessage(std::string_view text) override;
  void set_on_line(std::function<void()> on_line) { on_line_ = std::move(on_line); }

  // The window's lines as the screen shows them, trailing blanks removed.
  std::vector<std::string> Lines() const;
  // Blanks every line of the window.
  void Clear();

 private:
  int Slots() const;

  Screen& screen_;
  const ManagerState& state_;
  std::function<void()> on_line_;
};

}  // namespace zpm
