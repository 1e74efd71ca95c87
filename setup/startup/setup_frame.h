// The screen the setup program always works on: the header box, the shaded
// background, the line above the help line.
#pragma once

#include "foundation/ui/screen.h"

namespace zpm {

// Clears the buffer to zero bytes and draws the frame on the 80 x 25 screen.
void DrawSetupFrame(Screen& screen);
// Blanks rows 5..25 and shows the cursor at (1, 5): how the program leaves the screen.
void ClearBelowHeader(Screen& screen);

}  // namespace zpm
