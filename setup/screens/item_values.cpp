/*
 * Converts between an item's typed field and the plain numbers and texts that the screens work
 * with. FieldNumber widens a numeric or flag field to int64_t, SetFieldNumber narrows it back to
 * the field's own type, and ShownValue builds the displayed text on top of the two readers. A
 * field of an unsuitable type is no error: reading gives 0 or an empty text, and writing does
 * nothing.
 */
#include "setup/screens/item_values.h"

namespace zpm {
namespace {

// Merges several lambdas into one callable, so that std::visit picks the one matching the field's
// type; the guide below deduces the lambda types from the braces.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string_view CycleText(const ScreenItem& item, int64_t value) {
  for (const ValueText& v : item.values) {
    if (v.value == value) return v.text;
  }
  // A value without an entry shows the first text, which is also where StepCycle goes from such a
  // value.
  return item.values.empty() ? std::string_view() : item.values.front().text;
}

}  // namespace

int64_t FieldNumber(const FieldRecord& record, const FieldRef& field) {
  // The two exact lambdas win over the generic one, which is left with the field types whose Get
  // gives a number or a flag.
  return std::visit(Overloaded{[](std::monostate) -> int64_t { return 0; },
                               [](StringField) -> int64_t { return 0; },
                               [&](auto f) -> int64_t { return record.Get(f); }},
                    field);
}

std::string FieldText(const FieldRecord& record, const FieldRef& field) {
  if (const StringField* f = std::get_if<StringField>(&field)) return record.Get(*f);
  return {};
}

// There is no range check, so callers must limit the value first: 300 written to a ByteField
// becomes 44.
void SetFieldNumber(FieldRecord& record, const FieldRef& field, int64_t value) {
  std::visit(Overloaded{[](std::monostate) {}, [](StringField) {},
                        [&](ByteField f) { record.Set(f, static_cast<uint8_t>(value)); },
                        [&](WordField f) { record.Set(f, static_cast<uint16_t>(value)); },
                        [&](LongField f) { record.Set(f, static_cast<int32_t>(value)); },
                        [&](FlagField f) { record.Set(f, value != 0); },
                        [&](ByteFlagField f) { record.Set(f, value != 0); }},
             field);
}

std::string ShownValue(const ScreenItem& item, const FieldRecord& record) {
  // The item's own text comes before its kind; for kAction and kFixed it is the only way to show a
  // value.
  if (item.shown) return item.shown(record);
  switch (item.kind) {
    case ItemKind::kText:
    case ItemKind::kPath:
    case ItemKind::kTime: return FieldText(record, item.field);
    case ItemKind::kByte:
    case ItemKind::kWord:
    case ItemKind::kLong: return std::to_string(FieldNumber(record, item.field));
    case ItemKind::kToggle:
      if (!item.values.empty())
        return std::string(CycleText(item, FieldNumber(record, item.field)));
      return std::string(FieldNumber(record, item.field) != 0 ? kYes : kNo);
    case ItemKind::kCycle: return std::string(CycleText(item, FieldNumber(record, item.field)));
    case ItemKind::kAction:
    case ItemKind::kFixed: break;
  }
  return {};
}

}  // namespace zpm
