/*
 * Scrolls log lines through the window by rewriting the rows on the screen. The number of rows
 * that belong to the log is worked out from the configuration at every call, so a changed node
 * count counts from the next line on. With no rows left, a line is not drawn, but the callback
 * still runs.
 */
#include "manager/screen/screen_log_window.h"

#include <vector>

#include "foundation/palette.h"
#include "foundation/screen.h"
#include "foundation/text_trim.h"
#include "foundation/ui_strings.h"
#include "foundation/windows.h"
#include "manager/manager_state.h"
#include "manager/screen/node_window.h"

namespace zpm {
namespace {

constexpr int kFirstRow = 3;
constexpr int kMaxSlots = 14;
constexpr int kFirstColumn = 3;
constexpr int kWidth = 76;

}  // namespace

ScreenLogWindow::ScreenLogWindow(Screen& screen, const ManagerState& state,
                                 std::function<void()> on_line)
    : screen_(screen), state_(state), on_line_(std::move(on_line)) {}

int ScreenLogWindow::Slots() const { return NodeWindowOf(state_.config.record).log_slots; }

void ScreenLogWindow::AddLine(std::string_view line) {
  int slots = Slots();
  if (slots > 0) {
    std::vector<std::string> shown;
    // Reads all fourteen rows even when fewer are in use, so that index slots - 1 exists for every
    // layout.
    for (int row = kFirstRow; row < kFirstRow + kMaxSlots; ++row) {
      shown.push_back(ReadRowText(screen_, kFirstColumn, row, kFirstColumn + kWidth - 1));
    }
    shown.erase(shown.begin());
    shown.emplace_back();
    // With 5 node lines slots is 8: old rows 4 to 10 move up to 3 to 9 and the new line lands on
    // row 10. Without this assignment, shown[7] would hold the separator read from row 11.
    shown[slots - 1] = std::string(line.substr(0, kWidth));
    uint8_t normal = screen_.palette()[slot::kNormalText];
    for (int i = 0; i < slots; ++i) {
      WriteAt(screen_, kFirstColumn, kFirstRow + i, normal, PadRight(shown[i], kWidth));
    }
    int cursor_column = kFirstColumn + static_cast<int>(std::min<size_t>(line.size(), kWidth));
    SetCursorPosition(screen_, cursor_column, kFirstRow + slots - 1);
  }
  if (on_line_) on_line_();
}

void ScreenLogWindow::ShowMessage(std::string_view text) { AddLine(text); }

std::vector<std::string> ScreenLogWindow::Lines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < Slots(); ++i) {
    int row = kFirstRow + i;
    lines.push_back(TrimRight(ReadRowText(screen_, kFirstColumn, row, kFirstColumn + kWidth - 1)));
  }
  return lines;
}

void ScreenLogWindow::Clear() {
  uint8_t normal = screen_.palette()[slot::kNormalText];
  for (int i = 0; i < Slots(); ++i) {
    WriteAt(screen_, kFirstColumn, kFirstRow + i, normal, std::string(kWidth, ' '));
  }
}

}  // namespace zpm
