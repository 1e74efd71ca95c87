// Short forms for the rows of the screen tables.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "setup/screens/item_values.h"
#include "setup/screens/screen_item.h"

namespace zpm {

inline ScreenItem TextItem(int row, std::string_view label, std::string_view help,
                           StringField field, int width, FieldType type = FieldType::kText) {
  ScreenItem item{row, label, help, ItemKind::kText, field};
  item.type = type;
  item.width = width;
  return item;
}

inline ScreenItem PathItem(int row, std::string_view label, std::string_view help,
                           StringField field, int width) {
  ScreenItem item{row, label, help, ItemKind::kPath, field};
  item.width = width;
  return item;
}

inline ScreenItem NumberItem(int row, std::string_view label, std::string_view help, ItemKind kind,
                             FieldRef field, int width, int maximum, int minimum = 0) {
  ScreenItem item{row, label, help, kind, field};
  item.width = width;
  item.maximum = maximum;
  item.minimum = minimum;
  return item;
}

inline ScreenItem ToggleItem(int row, std::string_view label, std::string_view help, FieldRef field,
                             std::vector<ValueText> texts = {}) {
  ScreenItem item{row, label, help, ItemKind::kToggle, field};
  item.values = std::move(texts);
  return item;
}

inline ScreenItem CycleItem(int row, std::string_view label, std::string_view help, FieldRef field,
                            std::vector<ValueText> values) {
  ScreenItem item{row, label, help, ItemKind::kCycle, field};
  item.values = std::move(values);
  return item;
}

inline ScreenItem ActionItem(int row, std::string_view label, std::string_view help,
                             std::function<void(ScreenRun&)> action) {
  ScreenItem item{row, label, help, ItemKind::kAction};
  item.action = std::move(action);
  return item;
}

// An item whose value and editing are the screen's own (a record other than a
// field, a step of its own, a window of its own).
inline ScreenItem OwnItem(int row, std::string_view label, std::string_view help,
                          std::function<std::string(const FieldRecord&)> shown,
                          std::function<void(ScreenRun&)> edit) {
  ScreenItem item{row, label, help};
  item.shown = std::move(shown);
  item.action = std::move(edit);
  return item;
}

// The value text of a number with its unit, or another text for one value (0 for
// "Disabled").
inline std::function<std::string(const FieldRecord&)> NumberOr(FieldRef field, int64_t special,
                                                               std::string_view special_text,
                                                               std::string_view unit = "") {
  return [field, special, special_text, unit](const FieldRecord& record) {
    int64_t value = FieldNumber(record, field);
    if (value == special) return std::string(special_text);
    return std::to_string(value) + std::string(unit);
  };
}

}  // namespace zpm
