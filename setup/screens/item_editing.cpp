#include "setup/screens/item_editing.h"

#include <algorithm>

#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "setup/screens/item_values.h"
#include "setup/screens/path_field.h"
#include "setup/session/directory_names.h"

namespace zpm {
namespace {

void EditTextItem(ScreenRun& run, int column) {
  const ScreenItem& item = run.item();
  std::string text = FieldText(run.record, item.field);
  UiKey key = EditText(run.screen(), column, run.row(), item.width, item.type, text);
  // std::get throws when the field is not a StringField, so a kText item without one needs an
  // action of its own, which keeps it from getting here.
  if (key == ui_key::kEnter) run.record.Set(std::get<StringField>(item.field), text);
}

void EditPathItem(ScreenRun& run, int column) {
  const ScreenItem& item = run.item();
  std::string path = FieldText(run.record, item.field);
  UiKey key = EditPath(run.screen(), column, run.row(), item.width, path_screen::kRemembered,
                       item.help, path, run.def.frame.rect, FieldType::kPathAsTyped);
  if (key == ui_key::kEnter) {
    run.record.Set(std::get<StringField>(item.field), WithTrailingSeparator(path));
  }
}

void EditNumberItem(ScreenRun& run, int column) {
  const ScreenItem& item = run.item();
  Screen& screen = run.screen();
  if (run.def.blank_before_number > 0) {
    // The cleared cells end at column + blank_before_number - 1: with 8 cells from column 25, that
    // is 25 to 32.
    FillArea(screen, Rect{column, run.row(), column + run.def.blank_before_number - 1, run.row()},
             0x07, ' ');
  }
  int64_t value = FieldNumber(run.record, item.field);
  UiKey key = ui_key::kEsc;
  if (item.kind == ItemKind::kLong) {
    int32_t number = static_cast<int32_t>(value);
    key = EditLong(screen, column, run.row(), item.width, number);
    value = number;
  } else if (item.kind == ItemKind::kByte) {
    // Both the value and the maximum are narrowed to a byte, so a kByte item's maximum must not
    // exceed 255; 256 would arrive as 0.
    uint8_t number = static_cast<uint8_t>(value);
    key =
        EditByte(screen, column, run.row(), item.width, number, static_cast<uint8_t>(item.maximum));
    value = number;
  } else {
    uint16_t number = static_cast<uint16_t>(value);
    key = EditWord(screen, column, run.row(), item.width, number,
                   static_cast<uint16_t>(item.maximum));
    value = number;
  }
  // Unlike the text editors, every key but Esc stores the number. The minimum is applied only
  // here, after typing: with a minimum of 5, a typed 3 is stored as 5.
  if (key != ui_key::kEsc) {
    SetFieldNumber(run.record, item.field, std::max<int64_t>(value, item.minimum));
  }
}

void EditTimeItem(ScreenRun& run, int column) {
  std::string time = FieldText(run.record, run.item().field);
  UiKey key = EditTime(run.screen(), column, run.row(), time);
  if (key != ui_key::kEsc) run.record.Set(std::get<StringField>(run.item().field), time);
}

void StepCycle(ScreenRun& run) {
  const ScreenItem& item = run.item();
  if (item.values.empty()) return;
  const int64_t now = FieldNumber(run.record, item.field);
  auto at = std::find_if(item.values.begin(), item.values.end(),
                         [now](const ValueText& v) { return v.value == now; });
  // The last value wraps to the first, and so does a value that is not in the list: with 0 to 3
  // listed, both 3 and 7 step to 0.
  auto next = at == item.values.end() || at + 1 == item.values.end() ? item.values.begin() : at + 1;
  SetFieldNumber(run.record, item.field, next->value);
}

}  // namespace

void EditSelectedItem(ScreenRun& run) {
  const ScreenItem& item = run.item();
  // The conditions are tested before the action, so they also hold back items that bring their own
  // editing.
  if (item.editable && !item.editable(run.record)) return;
  if (item.available && !item.available(run.record)) return;
  if (item.action) {
    // A sub-screen shows the screen behind it inactive.
    if (item.kind == ItemKind::kAction) ShowFrameInactive(run.screen(), run.def.frame);
    item.action(run);
    if (item.kind == ItemKind::kAction) ShowFrameActive(run.screen(), run.def.frame);
    return;
  }
  const int column = run.def.value_column;
  switch (item.kind) {
    case ItemKind::kText: EditTextItem(run, column); break;
    case ItemKind::kPath: EditPathItem(run, column); break;
    case ItemKind::kByte:
    case ItemKind::kWord:
    case ItemKind::kLong: EditNumberItem(run, column); break;
    case ItemKind::kTime: EditTimeItem(run, column); break;
    case ItemKind::kToggle:
      // Any nonzero value counts as on, so it turns to 0 and only 0 turns to 1.
      SetFieldNumber(run.record, item.field, FieldNumber(run.record, item.field) == 0 ? 1 : 0);
      break;
    case ItemKind::kCycle: StepCycle(run); break;
    case ItemKind::kAction:
    case ItemKind::kFixed: break;
  }
}

}  // namespace zpm
