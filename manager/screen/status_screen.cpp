/*
 * Paints the status screen in parts. DrawStatusScreen clears the buffer and builds everything from
 * the top, while the smaller Draw functions repaint one part when only that has changed. Apart
 * from the clear, text goes out through WriteBeneath, at fixed rows and columns that the parts
 * share, so widening one part can overwrite its neighbour.
 */
#include "manager/screen/status_screen.h"

#include <cstdio>

#include "foundation/run/version.h"
#include "foundation/text/time_texts.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "manager/context/version.h"
#include "manager/screen/node_window.h"

namespace zpm {
namespace {

// Code page 437 frame characters.
constexpr char kHorizontal = '\xCD';
constexpr char kVertical = '\xBA';
constexpr char kThinHorizontal = '\xC4';
constexpr int kDivider = 59;  // column of the divider between task area and indicators

uint8_t Colour(ManagerContext& context, int slot) { return context.screen.palette()[slot]; }

// A horizontal frame line from column 1 to 80 with the given end and junction
// characters.
void FrameLine(ManagerContext& context, int row, char left, char junction, char right) {
  std::string line(80, kHorizontal);
  line.front() = left;
  line.back() = right;
  // Columns count from 1, the string from 0. A junction of 0 leaves the line unbroken, as on row
  // 2, where no divider meets it.
  if (junction != 0) line[kDivider - 1] = junction;
  WriteBeneath(context.screen, 1, row, Colour(context, slot::kFrame), line);
}

void VerticalBars(ManagerContext& context, int row, bool divider) {
  uint8_t frame = Colour(context, slot::kFrame);
  WriteBeneath(context.screen, 1, row, frame, std::string(1, kVertical));
  if (divider) WriteBeneath(context.screen, kDivider, row, frame, std::string(1, kVertical));
  WriteBeneath(context.screen, 80, row, frame, std::string(1, kVertical));
}

// Draws over the lower part of the log area, ending just above the frame line on row 17. With 3
// node lines the separator is on row 13 and the nodes on 14 to 16, which leaves rows 3 to 12 for
// the log.
void DrawNodeWindow(ManagerContext& context) {
  NodeWindowLayout layout = NodeWindowOf(context.config());
  if (layout.lines == 0) return;
  std::string separator(80, kThinHorizontal);
  separator.front() = '\xC7';
  separator.back() = '\xB6';
  WriteBeneath(context.screen, 1, layout.separator_row, Colour(context, slot::kFrame), separator);
  for (int i = 1; i <= layout.lines; ++i) {
    std::string label = "Node " + std::to_string(i);
    WriteBeneath(context.screen, 3, layout.NodeRow(i), Colour(context, slot::kNormalText),
                 PadRight(label, 8));
  }
}

}  // namespace

std::string ClockText(const LocalTime& now) {
  char time[8];
  // The remainders hold both numbers to two digits, so the text and its closing zero fit the 8
  // bytes.
  std::snprintf(time, sizeof time, "%02d%c%02d", now.hour % 100, kTimeSeparator, now.minute % 100);
  return " " + DateText(now) + "  " + time;
}

void DrawHeader(ManagerContext& context) {
  std::string title = " " + std::string(kProductName) + " " + std::string(kVersionText);
  // Ends at column 58, since the clock starts at 59.
  WriteBeneath(context.screen, 1, 1, Colour(context, slot::kHeader), PadRight(title, 58));
}

void DrawClock(ManagerContext& context, uint8_t attribute) {
  WriteBeneath(context.screen, 59, 1, attribute, PadRight(ClockText(context.clock.Now()), 21));
}

void DrawHelpHint(ManagerContext& context) {
  // Fills columns 2 to 58, stopping short of the divider in 59.
  WriteBeneath(context.screen, 2, 23, Colour(context, slot::kNormalText),
               PadRight(std::string(18, ' ') + "Press Alt-H for help", 57));
}

void DrawIndicators(ManagerContext& context) {
  const LoopState& loop = context.state.loop;
  uint8_t highlight = Colour(context, slot::kHighlight);
  // Bit 7 of a text attribute makes the character blink.
  uint8_t blinking = static_cast<uint8_t>(highlight | 0x80);
  // Blanks the whole field first, so that an indicator whose flag has changed disappears. The last
  // three show when their function is switched off, unlike Mail and Fax.
  WriteBeneath(context.screen, 60, 23, highlight, std::string(20, ' '));
  if (loop.mail_waiting) WriteBeneath(context.screen, 61, 23, blinking, "Mail");
  if (loop.fax_waiting) WriteBeneath(context.screen, 66, 23, blinking, "Fax");
  if (!loop.toss_enabled) WriteBeneath(context.screen, 70, 23, highlight, "NM");
  if (!loop.files_enabled) WriteBeneath(context.screen, 73, 23, highlight, "NF");
  if (!loop.scan_enabled) WriteBeneath(context.screen, 76, 23, highlight, "NS");
}

void DrawStatusScreen(ManagerContext& context) {
  context.screen.buffer().Clear(0x07);
  DrawHeader(context);
  DrawClock(context, Colour(context, slot::kClock));
  FrameLine(context, 2, '\xC9', 0, '\xBB');
  for (int row = 3; row <= 16; ++row) {
    VerticalBars(context, row, false);
    WriteBeneath(context.screen, 2, row, Colour(context, slot::kNormalText), std::string(78, ' '));
  }
  FrameLine(context, 17, '\xCC', '\xCB', '\xB9');
  for (int row = 18; row <= 21; ++row) VerticalBars(context, row, true);
  FrameLine(context, 22, '\xCC', '\xCE', '\xB9');
  VerticalBars(context, 23, true);
  DrawHelpHint(context);
  DrawIndicators(context);
  FrameLine(context, 24, '\xC8', '\xCA', '\xBC');
  // Must follow the loop over rows 3 to 16, which would blank the separator and the node labels.
  DrawNodeWindow(context);
  // The rows were blanked above, so the log window gets the chance to put its lines back.
  CallHook(context.hooks.redraw_log_window);
  HideCursor(context.screen);
}

}  // namespace zpm
