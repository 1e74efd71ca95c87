// Windows that show a file name grow around it: (length - fits) / 2 columns on each
// side, one more on the left for an odd difference, and never beyond columns 2..78.
#pragma once

#include "foundation/ui/screen.h"

namespace zpm {

Rect GrowForName(const Rect& base, int name_length, int fits);

}  // namespace zpm
