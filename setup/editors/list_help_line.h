// The help line of the editors' list screens: their keys on the left and "~Esc~-Exit"
// ending at the last column.
#pragma once

#include <string_view>

#include "foundation/ui/screen.h"

namespace zpm {

void ListHelpLine(Screen& screen, std::string_view keys);

}  // namespace zpm
