// A node's status line in the node window of the status screen, and the screen
// blanking that a changed line interrupts.
#pragma once

#include <string>
#include <string_view>

#include "manager/context/manager_context.h"

namespace zpm {

// Writes text on node's line, cut to 69 characters from column 11 (67 from column
// 13 with the INDICATOR switch) and padded with blanks, in the Normal text colour.
// The cut text is returned: it is what the line shows.
std::string ShowNodeLine(ManagerContext& context, int node, std::string_view text);

// Switches a blanked screen on again when screen blanking is configured
// ("Blackout timer" above 4).
void WakeBlankedScreen(ManagerContext& context);

}  // namespace zpm
