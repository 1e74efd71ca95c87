/*
 * Holds the state that the dialogs share: a bounded stack of open windows, two slots of
 * whole-screen copies, and a search through both for the copy taken first. Each copy carries a
 * number from one growing sequence; the search compares these numbers, so it does not matter which
 * container a copy sits in. Reset brings the stack, the slots and the hooks to their starting
 * state, and the constructor relies on it for that.
 */
#include "foundation/ui/screen.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zpm {

bool WindowStack::Push(SavedWindow window) {
  if (size() >= kMaxWindows) {
    ++refused_;
    return false;
  }
  windows_.push_back(std::move(window));
  return true;
}

// Opens and closes nest, so refused opens are the innermost and their closes come first. Eight
// opens leave six windows and refused_ at 2: two closes return nothing, the third returns the
// sixth window.
std::optional<SavedWindow> WindowStack::Pop() {
  if (refused_ > 0) {
    --refused_;
    return std::nullopt;
  }
  if (windows_.empty()) return std::nullopt;
  SavedWindow top = std::move(windows_.back());
  windows_.pop_back();
  return top;
}

void WindowStack::Clear() {
  windows_.clear();
  refused_ = 0;
}

Screen::Screen(VideoBuffer& buffer, Renderer& renderer, Keyboard& keyboard, Clock& clock,
               Speaker& speaker)
    : buffer_(buffer), renderer_(renderer), keyboard_(keyboard), clock_(clock), speaker_(speaker) {
  Reset();
}

void Screen::SetGeometry(int column_override, int row_override) {
  int columns = column_override != 0 ? column_override : buffer_.columns();
  int rows = row_override != 0 ? row_override : buffer_.rows();
  columns = std::clamp(columns, kMinColumns, kMaxColumns);
  rows = std::clamp(rows, kMinRows, kMaxRows);
  if (columns != buffer_.columns() || rows != buffer_.rows()) buffer_.Resize(columns, rows);
}

void Screen::Reset() {
  windows_.Clear();
  for (auto& slot : saved_screens_) slot.clear();
  hooks_ = ScreenHooks{[] {}, [](UiKey&) {}, [](int) {}};
}

namespace {

bool Inside(const Rect& area, int column, int row) {
  return column >= area.left && column <= area.right && row >= area.top && row <= area.bottom;
}

// The index follows the row-by-row order in which the cells were saved: with columns 10..14 the
// width is 5, and column 12 of the second row is 1 * 5 + 2 = 7.
Cell* CellOf(SavedWindow& window, int column, int row) {
  if (!Inside(window.area, column, row)) return nullptr;
  size_t width = static_cast<size_t>(window.area.right - window.area.left + 1);
  size_t index = static_cast<size_t>(row - window.area.top) * width +
                 static_cast<size_t>(column - window.area.left);
  return index < window.cells.size() ? &window.cells[index] : nullptr;
}

Cell* CellOf(SavedScreen& saved, int column, int row) {
  if (!Inside(Rect{1, 1, saved.columns, saved.rows}, column, row)) return nullptr;
  size_t index = static_cast<size_t>(row - 1) * static_cast<size_t>(saved.columns) +
                 static_cast<size_t>(column - 1);
  return index < saved.cells.size() ? &saved.cells[index] : nullptr;
}

}  // namespace

template <typename Visit>
void Screen::VisitCopies(Visit visit) {
  for (SavedWindow& window : windows_.entries()) visit(window);
  for (SavedScreenSlot& slot : saved_screens_) {
    for (SavedScreen& saved : slot) visit(saved);
  }
}

// The pointer leads into a stored copy, so use it before a window or saved screen is added or
// removed.
Cell* Screen::CoveredCell(int column, int row) {
  Cell* found = nullptr;
  uint64_t oldest = UINT64_MAX;
  VisitCopies([&](auto& copy) {
    Cell* cell = CellOf(copy, column, row);
    if (cell == nullptr || copy.order >= oldest) return;
    oldest = copy.order;
    found = cell;
  });
  return found;
}

CursorState* Screen::CoveredCursor() {
  CursorState* found = nullptr;
  uint64_t oldest = UINT64_MAX;
  VisitCopies([&](auto& copy) {
    if (copy.order >= oldest) return;
    oldest = copy.order;
    found = &copy.cursor;
  });
  return found;
}

}  // namespace zpm
