// A window that lists rows of text under a heading and lets the user pick one: Up/Down
// (wrapping), Home/End, PgUp/PgDn, the mouse wheel; Enter picks, Esc leaves.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/screen.h"

namespace zpm {

struct ListPickerLayout {
  int left = 6;
  int right = 74;
  int top = 3;          // the frame's top row; heading below it, then a rule
  int text_column = 8;  // where the heading and the rows start
  int rows_shown = 10;  // at most this many rows at a time; the window fits fewer
};

// The index of the picked row, or no value after Esc (or with no rows).
std::optional<size_t> PickFromList(Screen& screen, const ListPickerLayout& layout,
                                   const std::string& heading,
                                   const std::vector<std::string>& rows);

}  // namespace zpm
