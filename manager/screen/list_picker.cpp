/*
 * Shows a list in a window and gives back the index of the row chosen with Enter, or no value
 * after Esc. Run draws, reads a key and lets Move change the position until one of those two
 * comes. The state is the current row and the top row, and Move keeps the first inside the rows
 * that the second makes visible.
 */
#include "manager/screen/list_picker.h"

#include <algorithm>

#include "foundation/ui/palette.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"

namespace zpm {
namespace {

class ListPicker {
 public:
  ListPicker(Screen& screen, const ListPickerLayout& layout, const std::vector<std::string>& rows)
      : screen_(screen),
        layout_(layout),
        rows_(rows),
        count_(static_cast<int>(rows.size())),
        shown_(std::min(count_, layout.rows_shown)) {}

  std::optional<size_t> Run(const std::string& heading) {
    int first = layout_.top + 3;
    OpenWindow(screen_, Rect{layout_.left, layout_.top, layout_.right, first + shown_},
               Colour(slot::kWindowFrames));
    WriteAt(screen_, layout_.text_column, layout_.top + 1, Colour(slot::kWindowText), heading);
    WriteAt(screen_, layout_.left + 1, layout_.top + 2, Colour(slot::kWindowFrames),
            Replicate('\xC4', layout_.right - layout_.left - 1));
    std::optional<size_t> picked;
    for (;;) {
      Draw(first);
      UiKey key = ReadUiKey(screen_);
      if (key == ui_key::kEnter) {
        picked = static_cast<size_t>(current_);
        break;
      }
      if (key == ui_key::kEsc) break;
      Move(key);
    }
    CloseWindow(screen_);
    return picked;
  }

 private:
  uint8_t Colour(int slot) const { return screen_.palette()[slot]; }

  void Move(UiKey key) {
    int last = count_ - 1;
    int page = layout_.rows_shown;
    switch (key) {
      case ui_key::kUp:
      // Up from the first row wraps to the last, and Down from the last wraps to the first. The
      // page keys stop at the ends.
      case ui_key::kMouseUp: current_ = current_ > 0 ? current_ - 1 : last; break;
      case ui_key::kDown:
      case ui_key::kMouseDown: current_ = current_ < last ? current_ + 1 : 0; break;
      case ui_key::kHome: current_ = 0; break;
      case ui_key::kEnd: current_ = last; break;
      case ui_key::kPgUp:
        top_ = std::max(0, top_ - page);
        current_ = std::max(0, current_ - page);
        break;
      case ui_key::kPgDn:
        // With 20 rows and a page of 5, the top goes no further than 15. For a list shorter than a
        // page the inner max keeps it at 0.
        top_ = std::min(top_ + page, std::max(0, count_ - page));
        current_ = std::min(current_ + page, last);
        break;
      default: break;
    }
    // Scrolls just far enough to show the current row again. Draw relies on this, as it indexes
    // the rows from top_ without a check.
    if (current_ < top_) top_ = current_;
    if (current_ >= top_ + page) top_ = current_ - page + 1;
  }

  void Draw(int first) {
    for (int i = 0; i < shown_; ++i) {
      int index = top_ + i;
      uint8_t colour = Colour(index == current_ ? slot::kWindowSelect : slot::kWindowText);
      WriteAt(screen_, layout_.text_column, first + i, colour, rows_[static_cast<size_t>(index)]);
    }
  }

  Screen& screen_;
  // Layout and rows are held by reference, so both must outlive the picker.
  const ListPickerLayout& layout_;
  const std::vector<std::string>& rows_;
  // Must stay declared before shown_, whose initialiser reads it, because members are initialised
  // in order of declaration.
  int count_;
  int shown_;
  int top_ = 0;
  int current_ = 0;
};

}  // namespace

std::optional<size_t> PickFromList(Screen& screen, const ListPickerLayout& layout,
                                   const std::string& heading,
                                   const std::vector<std::string>& rows) {
  // Without this an empty list could return index 0 on Enter, a row that does not exist.
  if (rows.empty()) return std::nullopt;
  return ListPicker(screen, layout, rows).Run(heading);
}

}  // namespace zpm
