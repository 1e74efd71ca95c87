/*
 * Tests a number against a typed list by taking one item at a time off the front and checking it
 * as a single number or as a range.
 */
#include "manager/rules/number_list.h"

#include <string>

#include "foundation/text/number_texts.h"
#include "foundation/text/text_trim.h"

namespace zpm {
namespace {

bool ItemContains(std::string_view item, int64_t value) {
  size_t dash = item.find('-');
  // Compared as text, so an item "07" does not match 7.
  if (dash == std::string_view::npos) return item == std::to_string(value);
  auto low = ReadNumber(TrimBlanks(item.substr(0, dash)));
  auto high = ReadNumber(TrimBlanks(item.substr(dash + 1)));
  return low && high && *low <= value && value <= *high;
}

}  // namespace

bool InNumberList(std::string_view list, int64_t value) {
  while (true) {
    size_t comma = list.find(',');
    // Without a comma, substr takes all that is left, so the last item is tested before the loop
    // ends; an empty list contains no number.
    if (ItemContains(TrimBlanks(list.substr(0, comma)), value)) return true;
    if (comma == std::string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace zpm
