// The setup program's message about a named file: a window that grows with the
// name, shown until a key or 30 seconds.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/ui/screen.h"

namespace zpm {

// Columns left..right on rows top..bottom, widened for a name longer than fits:
// by (length - fits) / 2 on each side and one more on the left when the
// difference is odd; a window that would pass column 2 or 78 becomes
// columns 2..78.
Rect GrownWindow(const Rect& base, size_t length, size_t fits);

// A window in 70h on base (grown so that text fits as a text of fits characters
// would), text at its left column + 2 on its middle row, "Press any key to
// continue" on the help line; closes after a key or 30 seconds.
void ShowFileMessage(Screen& screen, const Rect& base, size_t fits, std::string_view text);

}  // namespace zpm
