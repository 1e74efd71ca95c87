// The log window of the status screen: rows 3..16, columns 3..78, above the node
// lines. It keeps the last 50 lines itself (the status file publishes them) and draws
// the newest that fit beneath any window or saved screen, so a line that comes while
// a dialog covers the window is there, in its place, once the dialog has gone.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/run/log.h"

namespace zpm {

class Screen;
struct ManagerState;

inline constexpr size_t kKeptLogLines = 50;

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
  // The last kKeptLogLines lines as they came, oldest first, not cut to the width.
  const std::deque<std::string>& Kept() const { return lines_; }
  // Lines added since the start: tells a reader of Kept() that it changed.
  uint64_t added() const { return added_; }
  // Blanks every line of the window.
  void Clear();
  // Draws the lines again, as many as the node window leaves room for (after the
  // status screen was drawn anew).
  void Redraw();

 private:
  int Slots() const;

  Screen& screen_;
  const ManagerState& state_;
  std::function<void()> on_line_;
  std::deque<std::string> lines_;  // the newest last
  uint64_t added_ = 0;
};

}  // namespace zpm
