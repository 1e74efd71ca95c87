// How an item's value is shown: its text, number, Yes/No or cycle text.
#pragma once

#include <string>

#include "setup/screens/screen_item.h"

namespace zpm {

// The number or text the item's field holds (0 / "" for an item without a field).
int64_t FieldNumber(const FieldRecord& record, const FieldRef& field);
std::string FieldText(const FieldRecord& record, const FieldRef& field);
void SetFieldNumber(FieldRecord& record, const FieldRef& field, int64_t value);

std::string ShownValue(const ScreenItem& item, const FieldRecord& record);

// "Yes" / "No " of a toggle without its own texts.
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No ";

}  // namespace zpm
