/*
 * Holds what the dialogs share: the window stack, the saved screens, the hooks and the buffer's
 * size. Screen keeps only references to the buffer and devices, so those must outlive it.
 */
#include "foundation/screen.h"

#include <algorithm>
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

std::optional<SavedWindow> WindowStack::Pop() {
  // Refused opens are the newest, so their closes arrive first. After eight opens in a row, two
  // Pops return nothing and the third returns the sixth window.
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
  // Skipping an unchanged size keeps the cells on show.
  if (columns != buffer_.columns() || rows != buffer_.rows()) buffer_.Resize(columns, rows);
}

void Screen::Reset() {
  windows_.Clear();
  for (auto& slot : saved_screens_) slot.reset();
  hooks_ = ScreenHooks{[] {}, [](UiKey&) {}, [](int) {}};
}

}  // namespace zpm
