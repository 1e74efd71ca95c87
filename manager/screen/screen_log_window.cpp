/*
 * Stores log lines in a deque and paints the newest into the status screen's log window. AddLine
 * appends, drops the oldest line beyond the limit and redraws; Lines selects what fits and Redraw
 * writes it. The number of rows is worked out from the configuration at each use, so a changed
 * node count takes effect at the next drawing.
 */
#include "manager/screen/screen_log_window.h"

#include <algorithm>

#include "foundation/text/text_trim.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "manager/screen/node_window.h"
#include "manager/state/manager_state.h"

namespace zpm {
namespace {

constexpr int kFirstRow = 3;
constexpr int kFirstColumn = 3;
constexpr size_t kWidth = 76;

}  // namespace

ScreenLogWindow::ScreenLogWindow(Screen& screen, const ManagerState& state,
                                 std::function<void()> on_line)
    : screen_(screen), state_(state), on_line_(std::move(on_line)) {}

int ScreenLogWindow::Slots() const { return NodeWindowOf(state_.config.record).log_slots; }

void ScreenLogWindow::AddLine(std::string_view line) {
  lines_.emplace_back(line);
  ++added_;
  if (lines_.size() > kKeptLogLines) lines_.pop_front();
  Redraw();
  int slots = Slots();
  if (slots > 0) {
    // The newest line is on the bottom row, so the cursor goes just after its visible part.
    SetCursorBeneath(screen_, kFirstColumn + static_cast<int>(std::min(line.size(), kWidth)),
                     kFirstRow + slots - 1);
  }
  if (on_line_) on_line_();
}

void ScreenLogWindow::ShowMessage(std::string_view text) { AddLine(text); }

std::vector<std::string> ScreenLogWindow::Lines() const {
  size_t slots = static_cast<size_t>(std::max(0, Slots()));
  // Blank rows come first, so a short log sits at the bottom: 10 slots and 4 kept lines give 6
  // blanks, then the 4 lines.
  std::vector<std::string> lines(slots - std::min(slots, lines_.size()));
  for (size_t i = lines_.size() - std::min(slots, lines_.size()); i < lines_.size(); ++i) {
    lines.push_back(TrimRight(lines_[i].substr(0, kWidth)));
  }
  return lines;
}

void ScreenLogWindow::Clear() {
  lines_.clear();
  Redraw();
}

void ScreenLogWindow::Redraw() {
  uint8_t normal = screen_.palette()[slot::kNormalText];
  std::vector<std::string> lines = Lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    WriteBeneath(screen_, kFirstColumn, kFirstRow + static_cast<int>(i), normal,
                 PadRight(lines[i], static_cast<int>(kWidth)));
  }
}

}  // namespace zpm
