/*
 * Draws text, frames and windows into the screen's cell buffer and puts back what they covered.
 * Text and attribute writes go through one cell walker that handles row wrap and the screen's
 * edges. The window opens share one routine that saves the covered cells and the cursor before it
 * draws; CloseWindow undoes the latest open, so opens and closes must nest. Whole-screen saves
 * work in a similar way, with a stack of copies for each slot. The functions for writing beneath
 * pick, cell by cell, between the oldest saved copy and the live buffer.
 */
#include "foundation/ui/windows.h"

#include <algorithm>
#include <utility>

namespace zpm {

namespace {

struct FrameSet {
  uint8_t top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};
constexpr FrameSet kDoubleSet{0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
constexpr FrameSet kSingleSet{0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE};
constexpr uint8_t kShadowAttribute = 0x08;
constexpr uint8_t kStandardInterior = 0x07;

const FrameSet& SetOf(FrameStyle style) {
  return style == FrameStyle::kSingle ? kSingleSet : kDoubleSet;
}

// Visits the places of count consecutive cells from (column, row), running on into
// the next rows the way video memory does; places outside the buffer are skipped.
template <typename Visit>
void ForEachPlace(const Screen& screen, int column, int row, size_t count, Visit visit) {
  const int columns = screen.columns();
  long long index = static_cast<long long>(row - 1) * columns + (column - 1);
  for (size_t i = 0; i < count; ++i, ++index) {
    // A start above or left of the screen gives negative indexes; they are stepped over, not
    // divided, since division rounds towards zero and would yield wrong places.
    if (index < 0) continue;
    int r = static_cast<int>(index / columns) + 1;
    // The index only grows, so once it is below the last row nothing further can be visible.
    if (r > screen.rows()) return;
    visit(static_cast<int>(index % columns) + 1, r, i);
  }
}

// The same for the cells of the screen, each read, visited and written back.
template <typename Visit>
void ForEachCell(Screen& screen, int column, int row, size_t count, Visit visit) {
  ForEachPlace(screen, column, row, count, [&](int c, int r, size_t i) {
    Cell cell = screen.buffer().At(c, r);
    visit(cell, i);
    screen.buffer().Set(c, r, cell);
  });
}

// A shadow cell off the screen is dropped, not run on into the next row.
void ShadeCell(Screen& screen, int column, int row) {
  if (column < 1 || column > screen.columns() || row < 1 || row > screen.rows()) return;
  Cell cell = screen.buffer().At(column, row);
  // The character stays, so the covered text remains readable in the shadow.
  cell.attribute = kShadowAttribute;
  screen.buffer().Set(column, row, cell);
}

// Shared by the window opens. The order matters: the cells and the cursor are saved first, the
// push may refuse, and only then is anything drawn, so a refused open leaves the screen as it was.
bool OpenFramed(Screen& screen, const Rect& frame, uint8_t attribute, FrameStyle style,
                bool shadow) {
  SavedWindow saved;
  // The extra column and row are saved for windows without a shadow too. Every place adds one
  // cell, even beyond the screen's edge, because CloseWindow and CoveredCell count on full rows of
  // this width.
  saved.area = Rect{frame.left, frame.top, frame.right + 1, frame.bottom + 1};
  for (int r = saved.area.top; r <= saved.area.bottom; ++r) {
    for (int c = saved.area.left; c <= saved.area.right; ++c) {
      saved.cells.push_back(screen.buffer().At(c, r));
    }
  }
  saved.cursor = GetCursor(screen);
  saved.order = screen.NextCoverOrder();
  if (!screen.windows().Push(std::move(saved))) return false;

  DrawFrameAndFill(screen, frame, attribute, style);
  if (shadow && !screen.no_shadow()) {
    // For a double frame over columns 10..30 and rows 5..12, this shades column 31 in rows 6..13,
    // and the loop below shades row 13 in columns 11..30; a single frame starts that row at column
    // 12. The corner belongs to this loop.
    for (int r = frame.top + 1; r <= frame.bottom + 1; ++r) {
      ShadeCell(screen, frame.right + 1, r);
    }
    int first = style == FrameStyle::kSingle ? frame.left + 2 : frame.left + 1;
    for (int c = first; c <= frame.right; ++c) {
      ShadeCell(screen, c, frame.bottom + 1);
    }
  }
  return true;
}

bool ValidSlot(int slot) { return slot == 1 || slot == 2; }

}  // namespace

void WriteAt(Screen& screen, int column, int row, uint8_t attribute, std::string_view text) {
  ForEachCell(screen, column, row, text.size(), [&](Cell& cell, size_t i) {
    cell = Cell{static_cast<uint8_t>(text[i]), attribute};
  });
}

void WriteCharacters(Screen& screen, int column, int row, std::string_view text) {
  ForEachCell(screen, column, row, text.size(),
              [&](Cell& cell, size_t i) { cell.character = static_cast<uint8_t>(text[i]); });
}

void PaintAttributes(Screen& screen, int column, int row, uint8_t attribute, int count) {
  // A negative count would become a huge size_t in the cast below.
  if (count <= 0) return;
  ForEachCell(screen, column, row, static_cast<size_t>(count),
              [&](Cell& cell, size_t) { cell.attribute = attribute; });
}

void PaintArea(Screen& screen, const Rect& area, uint8_t attribute) {
  for (int r = area.top; r <= area.bottom; ++r) {
    PaintAttributes(screen, area.left, r, attribute, area.right - area.left + 1);
  }
}

void FillArea(Screen& screen, const Rect& area, uint8_t attribute, char character) {
  // A frame without an interior arrives here with right below left; the line length must not be
  // computed from it.
  if (area.right < area.left) return;
  std::string line(static_cast<size_t>(area.right - area.left + 1), character);
  for (int r = area.top; r <= area.bottom; ++r) WriteAt(screen, area.left, r, attribute, line);
}

Cell ReadCell(const Screen& screen, int column, int row) { return screen.buffer().At(column, row); }

std::string ReadRowText(const Screen& screen, int first_column, int row, int last_column) {
  std::string text;
  for (int c = first_column; c <= last_column && text.size() < 80; ++c) {
    text.push_back(static_cast<char>(screen.buffer().At(c, row).character));
  }
  return text;
}

void ScrollUp(Screen& screen, const Rect& area, uint8_t attribute) {
  // Going from top to bottom, row r + 1 still has its old cells when it is copied. An area of one
  // row skips the loop and is just blanked.
  for (int r = area.top; r < area.bottom; ++r) {
    for (int c = area.left; c <= area.right; ++c) {
      screen.buffer().Set(c, r, screen.buffer().At(c, r + 1));
    }
  }
  FillArea(screen, Rect{area.left, area.bottom, area.right, area.bottom}, attribute, ' ');
}

CursorState GetCursor(const Screen& screen) { return screen.buffer().cursor(); }

void SetCursorPosition(Screen& screen, int column, int row) {
  screen.buffer().MoveCursor(column, row);
}

void SetCursorShape(Screen& screen, int start_line, int end_line) {
  // Starting from the current state keeps the cursor's position while its shape changes.
  CursorState cursor = screen.buffer().cursor();
  cursor.start_line = start_line;
  cursor.end_line = end_line;
  screen.buffer().SetCursor(cursor);
}

void NormalCursor(Screen& screen) { SetCursorShape(screen, 6, 7); }
void InsertCursor(Screen& screen) { SetCursorShape(screen, 4, 7); }
void HideCursor(Screen& screen) { SetCursorShape(screen, 14, 0); }

void DrawFrame(Screen& screen, const Rect& frame, uint8_t attribute, FrameStyle style) {
  const FrameSet& set = SetOf(style);
  // A frame two columns wide has no inner line, only corners. The right edge must lie beyond the
  // left one, since both corners are written in any case.
  const size_t inner = static_cast<size_t>(std::max(0, frame.right - frame.left - 1));
  const std::string line(inner, static_cast<char>(set.horizontal));
  const auto ch = [](uint8_t c) { return std::string(1, static_cast<char>(c)); };
  WriteAt(screen, frame.left, frame.top, attribute, ch(set.top_left) + line + ch(set.top_right));
  for (int r = frame.top + 1; r < frame.bottom; ++r) {
    WriteAt(screen, frame.left, r, attribute, ch(set.vertical));
    WriteAt(screen, frame.right, r, attribute, ch(set.vertical));
  }
  WriteAt(screen, frame.left, frame.bottom, attribute,
          ch(set.bottom_left) + line + ch(set.bottom_right));
}

void DrawFrameAndFill(Screen& screen, const Rect& frame, uint8_t attribute, FrameStyle style) {
  DrawFrame(screen, frame, attribute, style);
  // Only the interior switches to 07h; the frame lines keep the attribute passed in.
  uint8_t interior =
      attribute == screen.palette()[slot::kStandardWindow] ? kStandardInterior : attribute;
  FillArea(screen, Rect{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, interior,
           ' ');
}

void DrawTitle(Screen& screen, const Rect& frame, std::string_view title) {
  if (title.empty()) return;
  // With the right edge at 60 and a title of five letters, the column is 53; the title and its two
  // blanks fill 53..59 and leave the corner alone.
  int column = frame.right - static_cast<int>(title.size()) - 2;
  WriteAt(screen, column, frame.top, screen.palette()[slot::kTitles],
          " " + std::string(title) + " ");
}

void DrawTitledFrame(Screen& screen, const Rect& frame, uint8_t attribute, std::string_view title,
                     FrameStyle style) {
  DrawFrame(screen, frame, attribute, style);
  DrawTitle(screen, frame, title);
}

bool OpenWindow(Screen& screen, const Rect& frame, uint8_t attribute, FrameStyle style) {
  return OpenFramed(screen, frame, attribute, style, true);
}

bool OpenPlainWindow(Screen& screen, const Rect& frame, uint8_t attribute, FrameStyle style) {
  return OpenFramed(screen, frame, attribute, style, false);
}

bool OpenTitledWindow(Screen& screen, const Rect& frame, uint8_t attribute, std::string_view title,
                      bool shadow, FrameStyle style) {
  // After a refused open the title must not be drawn either, as it would land on the windows
  // already there.
  if (!OpenFramed(screen, frame, attribute, style, shadow)) return false;
  DrawTitle(screen, frame, title);
  return true;
}

bool OpenFullScreenWindow(Screen& screen, uint8_t attribute, std::string_view title) {
  // The saved area reaches one row past the frame, so the help line is saved too.
  Rect frame{1, 1, screen.columns(), screen.rows() - 1};
  if (!OpenFramed(screen, frame, attribute, FrameStyle::kSingle, false)) return false;
  DrawTitle(screen, frame, title);
  return true;
}

void CloseWindow(Screen& screen) {
  std::optional<SavedWindow> top = screen.windows().Pop();
  if (!top) return;
  // The cells are consumed in the same row-by-row order in which OpenFramed stored them; change
  // both loops together.
  size_t i = 0;
  for (int r = top->area.top; r <= top->area.bottom; ++r) {
    for (int c = top->area.left; c <= top->area.right; ++c) {
      screen.buffer().Set(c, r, top->cells[i++]);
    }
  }
  screen.buffer().SetCursor(top->cursor);
}

void SaveScreen(Screen& screen, int slot) {
  if (!ValidSlot(slot)) return;
  SavedScreen saved;
  saved.columns = screen.columns();
  saved.rows = screen.rows();
  saved.cells = screen.buffer().cells();
  saved.cursor = GetCursor(screen);
  saved.order = screen.NextCoverOrder();
  screen.saved_screens()[static_cast<size_t>(slot - 1)].push_back(std::move(saved));
}

void RestoreScreen(Screen& screen, int slot) {
  if (!ValidSlot(slot)) return;
  SavedScreenSlot& copies = screen.saved_screens()[static_cast<size_t>(slot - 1)];
  if (copies.empty()) return;
  SavedScreen saved = std::move(copies.back());
  copies.pop_back();
  for (int r = 1; r <= std::min(saved.rows, screen.rows()); ++r) {
    for (int c = 1; c <= std::min(saved.columns, screen.columns()); ++c) {
      // The index uses the saved width, not the present one: in a copy of 100 columns, row 2
      // starts at index 100 even when the screen now has 80.
      screen.buffer().Set(c, r, saved.cells[static_cast<size_t>(r - 1) * saved.columns + c - 1]);
    }
  }
  screen.buffer().SetCursor(saved.cursor);
}

// Drops all copies of the slot, not just the newest, and draws nothing.
void FreeScreen(Screen& screen, int slot) {
  if (!ValidSlot(slot)) return;
  screen.saved_screens()[static_cast<size_t>(slot - 1)].clear();
}

// The choice is made for each cell, so one text may go partly into saved copies and partly onto
// the screen. Newer copies over the same cell keep their old content; it can reappear when they
// close, until the oldest copy is put back with the new text.
void WriteBeneath(Screen& screen, int column, int row, uint8_t attribute, std::string_view text) {
  ForEachPlace(screen, column, row, text.size(), [&](int c, int r, size_t i) {
    Cell written{static_cast<uint8_t>(text[i]), attribute};
    if (Cell* covered = screen.CoveredCell(c, r)) {
      *covered = written;
    } else {
      screen.buffer().Set(c, r, written);
    }
  });
}

// Looks in the same place that WriteBeneath writes to, so it returns what was last written there
// even while a dialog hides it.
Cell ReadBeneath(Screen& screen, int column, int row) {
  if (const Cell* covered = screen.CoveredCell(column, row)) return *covered;
  return screen.buffer().At(column, row);
}

void SetCursorBeneath(Screen& screen, int column, int row) {
  // Unlike cells, the cursor has no area test: the oldest copy is taken wherever its window lies,
  // because closing a window restores the cursor as well. Only the position changes; the saved
  // shape stays.
  if (CursorState* covered = screen.CoveredCursor()) {
    covered->column = column;
    covered->row = row;
  } else {
    SetCursorPosition(screen, column, row);
  }
}

}  // namespace zpm
