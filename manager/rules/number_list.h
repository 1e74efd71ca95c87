// Lists of numbers such as "1,3-5,7", as typed into settings that name nodes.
#pragma once

#include <cstdint>
#include <string_view>

namespace zpm {

// True when value is one of the comma-separated items of list: a number, compared
// as decimal text, or a range "a-b" with a <= value <= b. Blanks around an item are
// ignored; a range with an unreadable number is skipped.
bool InNumberList(std::string_view list, int64_t value);

}  // namespace zpm
