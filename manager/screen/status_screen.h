// The task manager's status screen: header and clock, the log window, the node
// window, the help hint and the status indicators.
#pragma once

#include <string>

#include "manager/context/manager_context.h"

namespace zpm {

// " Tue 22 Dec 26  03:58" as the clock shows it (21 characters).
std::string ClockText(const LocalTime& now);

// Draws the whole screen: frames, header, node labels, the help hint; the log
// window is cleared.
void DrawStatusScreen(ManagerContext& context);
// Row 1: the title in the Header colour (the clock is drawn by ClockTick).
void DrawHeader(ManagerContext& context);
void DrawClock(ManagerContext& context, uint8_t attribute);
// "Mail", "Fax", "NM", "NF", "NS" on row 23, as the flags say.
void DrawIndicators(ManagerContext& context);
// Row 23's help hint, also after the keyboard lock ends.
void DrawHelpHint(ManagerContext& context);

}  // namespace zpm
