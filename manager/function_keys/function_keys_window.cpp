/*
 * Draws a window with two columns of twelve program titles, reading them from the configuration
 * each time it opens. ShowFunctionKeys saves the cursor, paints the frame, the divider and both
 * sides, waits, and then puts window and cursor back.
 */
#include "manager/function_keys/function_keys_window.h"

#include "foundation/config/config_record.h"
#include "foundation/ui/dialog_timeout.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"

namespace zpm {
namespace {

constexpr Rect kWindow{3, 6, 78, 20};
constexpr int kDividerColumn = 40;
constexpr int kFirstKeyRow = 8;
constexpr int kKeysPerSide = 12;
// A title of 29 characters from column 10 ends at column 38, short of the divider at 40.
constexpr size_t kTitleWidth = 29;

struct Side {
  int heading_column;
  const char* heading;
  int name_column;
  int title_column;
  int first_key;
};
// first_key counts from 1; both sides are labelled F1 to F12, and the heading tells them apart.
constexpr Side kSides[] = {{5, " Unshifted ", 6, 10, 1}, {68, " Shifted ", 43, 47, 13}};

void DrawDivider(Screen& screen, uint8_t colour) {
  WriteAt(screen, kDividerColumn, kWindow.top, colour, "\xCB");
  // The border rows have characters of their own, so the loop covers rows 7 to 19 only.
  for (int row = kWindow.top + 1; row < kWindow.bottom; ++row) {
    WriteAt(screen, kDividerColumn, row, colour, "\xBA");
  }
  WriteAt(screen, kDividerColumn, kWindow.bottom, colour, "\xCA");
}

void DrawSide(Screen& screen, const ConfigRecord& config, const Side& side) {
  const Palette& palette = screen.palette();
  WriteAt(screen, side.heading_column, kWindow.top, palette[slot::kTitles], side.heading);
  for (int i = 0; i < kKeysPerSide; ++i) {
    int row = kFirstKeyRow + i;
    WriteAt(screen, side.name_column, row, palette[slot::kWindowHighlight],
            "F" + std::to_string(i + 1));
    // On the shifted side i = 2 gives entry 13 - 1 + 2 = 14, the program of Shift-F3.
    ExternalProgram program = config.Get(cfg::FunctionKey(side.first_key - 1 + i));
    WriteAt(screen, side.title_column, row, palette[slot::kWindowText],
            program.Get(program_field::kProgramTitle).substr(0, kTitleWidth));
  }
}

}  // namespace

void ShowFunctionKeys(ManagerContext& context) {
  Screen& screen = context.screen;
  CursorState cursor = GetCursor(screen);
  HideCursor(screen);
  uint8_t frame = screen.palette()[slot::kWindowFrames];
  OpenWindow(screen, kWindow, frame);
  DrawDivider(screen, frame);
  for (const Side& side : kSides) DrawSide(screen, context.config(), side);
  // Keys typed before the window was drawn would otherwise close it at once.
  screen.keyboard().Flush();
  WaitForKey(screen, ClockMilliseconds(screen.clock()) + kDialogTimeoutMs);
  CloseWindow(screen);
  screen.buffer().SetCursor(cursor);
}

}  // namespace zpm
