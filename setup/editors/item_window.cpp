/*
 * Runs an editor window made of items with a label, a value and an edit action. Run draws
 * everything once and then passes keys to Handle until that returns false or the timer runs out,
 * where may_close can refuse both. Values come from the items' callbacks at drawing time, so
 * nothing shown is stored here apart from the selected index. The list must not be empty, as the
 * first item is read without a check.
 */
#include "setup/editors/item_window.h"

#include "foundation/help_line.h"
#include "foundation/palette.h"
#include "foundation/ui_strings.h"
#include "foundation/windows.h"
#include "setup/editors/editor_keys.h"
#include "setup/editors/list_window.h"
#include "setup/entry_points.h"

namespace zpm {

namespace {
constexpr uint8_t kLabelAttribute = 0x07;
constexpr uint8_t kSelectedAttribute = 0x71;
constexpr uint8_t kValueAttribute = 0x03;
}  // namespace

ItemWindow::ItemWindow(SetupSession& session, ItemWindowLayout layout,
                       std::vector<EditorItem> items)
    : session_(session), layout_(std::move(layout)), items_(std::move(items)), timer_(session) {}

void ItemWindow::Run() {
  Screen& screen = session_.screen;
  if (layout_.parent) ShowFrameInactive(screen, *layout_.parent);
  OpenSetupWindow(screen, layout_.window);
  if (decorate) decorate();
  DrawLabels();
  DrawValues();
  selected_ = 0;
  // Starts on the first available item. If there is none, Move goes round once and ends at index 0
  // again.
  if (!Available(selected_)) Move(1);
  DrawSelection();
  // Keys typed before the window was drawn must not act on it.
  screen.keyboard().Flush();
  timer_.Restart();
  for (;;) {
    std::optional<EditorKey> key = ReadEditorKey(timer_, screen);
    if (!key) {
      // The argument tells the callback why the window closes: true for the timer, false for Esc.
      if (!may_close || may_close(true)) break;
      timer_.Restart();  // the window stays: the next minute counts anew
    } else if (!Handle(*key)) {
      break;
    }
  }
  CloseWindow(screen);
  if (layout_.parent) ShowFrameActive(screen, *layout_.parent);
}

bool ItemWindow::Handle(const EditorKey& key) {
  switch (key.key) {
    case ui_key::kUp: Move(-1); break;
    case ui_key::kDown: Move(1); break;
    case ui_key::kEnter: EditSelected(); break;
    case ui_key::kF1: ShowDocumentation(session_, layout_.section, items_[selected_].help); break;
    case ui_key::kF3:
      EditFileFrom(session_, layout_.window);
      if (decorate) decorate();
      break;
    // True keeps the window open, so the result is false unless may_close is set and refuses.
    case ui_key::kEsc: return may_close && !may_close(false);
    default:
      if (extra_key) extra_key(key);
      // Returns without DrawSelection, so extra_key has to redraw whatever it changes.
      return true;
  }
  DrawSelection();
  return true;
}

bool ItemWindow::Available(size_t index) const {
  // An item without the callback is available at all times.
  return !items_[index].available || items_[index].available();
}

void ItemWindow::Move(int step) {
  const size_t count = items_.size();
  for (size_t tried = 0; tried < count; ++tried) {
    // Adding 1 before the cast keeps a step of -1 from becoming a huge unsigned number. With 5
    // items, Up at index 0 gives (0 + 5 + 0 - 1) % 5 = 4.
    selected_ = (selected_ + count + static_cast<size_t>(step + 1) - 1) % count;
    if (Available(selected_)) return;
  }
}

void ItemWindow::EditSelected() {
  // Checked again, because the selection can rest on an unavailable item when Move found no other.
  if (!Available(selected_) || !items_[selected_].edit) return;
  items_[selected_].edit();
  // Redraws all values, since an edit may change what other items show.
  DrawValues();
}

void ItemWindow::DrawLabels() {
  for (const EditorItem& item : items_) {
    WriteAt(session_.screen, layout_.label_column - 1, item.row, kLabelAttribute,
            " " + item.label + " ");
  }
}

void ItemWindow::DrawValues() {
  for (const EditorItem& item : items_) {
    std::string value = item.value ? item.value() : std::string();
    // Cut to the column's width and then padded to it, so that a shorter value covers the longer
    // one before it.
    value =
        PadRight(value.substr(0, static_cast<size_t>(layout_.value_width)), layout_.value_width);
    WriteAt(session_.screen, layout_.value_column, item.row, kValueAttribute, value);
  }
}

void ItemWindow::DrawSelection() {
  // Drawing all labels plain first removes the highlight from the item selected before.
  DrawLabels();
  const EditorItem& item = items_[selected_];
  WriteAt(session_.screen, layout_.label_column - 1, item.row, kSelectedAttribute,
          " " + item.label + " ");
  HelpLine(session_.screen, item.help);
}

}  // namespace zpm
