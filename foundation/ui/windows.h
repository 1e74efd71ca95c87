// Cells, the cursor, frames, framed windows and whole-screen saves.
//
// Columns and rows are 1-based; (1, 1) is the top-left corner. Everything is drawn
// into the screen's cell buffer; cells outside the buffer are never touched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/ui/screen.h"

namespace zpm {

enum class FrameStyle {
  kDouble,  // C9 CD BB BA C8 BC: the manager's windows and a few setup dialogs
  kSingle,  // D5 CD B8 B3 D4 BE: the setup program's screens
};

// Cells. A text longer than the rest of its row goes on at the start of the next.
void WriteAt(Screen& screen, int column, int row, uint8_t attribute, std::string_view text);
void WriteCharacters(Screen& screen, int column, int row, std::string_view text);
void PaintAttributes(Screen& screen, int column, int row, uint8_t attribute, int count);
void PaintArea(Screen& screen, const Rect& area, uint8_t attribute);
void FillArea(Screen& screen, const Rect& area, uint8_t attribute, char character);
Cell ReadCell(const Screen& screen, int column, int row);
// The characters of columns first..last of a row, at most 80 of them.
std::string ReadRowText(const Screen& screen, int first_column, int row, int last_column);
// Moves the rows top+1..bottom of the area up by one; the bottom row becomes blanks.
void ScrollUp(Screen& screen, const Rect& area, uint8_t attribute = 0x07);

// The cursor.
CursorState GetCursor(const Screen& screen);
void SetCursorPosition(Screen& screen, int column, int row);
void SetCursorShape(Screen& screen, int start_line, int end_line);
void NormalCursor(Screen& screen);  // lines 6-7
void InsertCursor(Screen& screen);  // lines 4-7
void HideCursor(Screen& screen);    // start 14, end 0

// Frames, all in one attribute.
void DrawFrame(Screen& screen, const Rect& frame, uint8_t attribute,
               FrameStyle style = FrameStyle::kDouble);
// The frame, and the interior filled with blanks in the attribute (07h when the
// attribute is the standard window colour, palette slot 3).
void DrawFrameAndFill(Screen& screen, const Rect& frame, uint8_t attribute, FrameStyle style);
// " title " on the top row, ending one column left of the top-right corner, in the
// titles colour (slot 1); an empty title writes nothing.
void DrawTitle(Screen& screen, const Rect& frame, std::string_view title);
void DrawTitledFrame(Screen& screen, const Rect& frame, uint8_t attribute, std::string_view title,
                     FrameStyle style = FrameStyle::kSingle);

// Windows. Each open saves the rectangle it covers (with the shadow column to the
// right and the shadow row below) and the cursor, and is paired with one
// CloseWindow. An open beyond six windows draws nothing and returns false; its
// CloseWindow then does nothing.
bool OpenWindow(Screen& screen, const Rect& frame, uint8_t attribute,
                FrameStyle style = FrameStyle::kDouble);
// Without shadow (the setup program's plain windows).
bool OpenPlainWindow(Screen& screen, const Rect& frame, uint8_t attribute,
                     FrameStyle style = FrameStyle::kSingle);
bool OpenTitledWindow(Screen& screen, const Rect& frame, uint8_t attribute, std::string_view title,
                      bool shadow = true, FrameStyle style = FrameStyle::kSingle);
// The whole screen but the help line, framed single, with the title near the right.
bool OpenFullScreenWindow(Screen& screen, uint8_t attribute, std::string_view title);
// Restores what the top window covered, byte for byte, and the cursor. Nothing
// happens when no window is open.
void CloseWindow(Screen& screen);

// Whole screens, slot 1 or 2; another slot number is ignored. A save into a slot
// that holds a copy keeps both (see SavedScreenSlot).
void SaveScreen(Screen& screen, int slot);
// Copies the newest saved cells back (as many rows and columns as both sizes have),
// restores the cursor and lets the copy go; an empty slot changes nothing.
void RestoreScreen(Screen& screen, int slot);
void FreeScreen(Screen& screen, int slot);

// Beneath the windows: for what stays on the screen while windows and saved screens
// come and go (the task manager's status screen). A cell that a window or a saved
// screen covers is written into the copy that the oldest of them keeps, which puts
// it on the screen when it closes; an uncovered cell is written at once. The cursor
// goes where the oldest copy will put it back.
void WriteBeneath(Screen& screen, int column, int row, uint8_t attribute, std::string_view text);
void SetCursorBeneath(Screen& screen, int column, int row);
// The cell as it shows once every window and saved screen has gone: what the status
// screen holds beneath the dialogs.
Cell ReadBeneath(Screen& screen, int column, int row);

}  // namespace zpm
