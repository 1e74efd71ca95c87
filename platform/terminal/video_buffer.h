// The text screen: a grid of cells, each a CP437 character byte and a DOS attribute
// byte (low nibble foreground, bits 4..6 background, bit 7 blink or bright
// background). All drawing writes cells here; everything that "reads video memory"
// reads this buffer. A renderer shows it on a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zpm {

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

struct CursorState {
  int column = 1;  // 1-based
  int row = 1;
  int start_line = 6;  // scan lines as the BIOS knew them; start 14, end 0 hides it
  int end_line = 7;
  bool visible() const { return start_line <= end_line && start_line < 14; }
  bool operator==(const CursorState&) const = default;
};

class VideoBuffer {
 public:
  explicit VideoBuffer(int columns = 80, int rows = 25);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Changes the size; the contents are cleared.
  void Resize(int columns, int rows);

  // Cells are addressed 1-based; outside the screen reads give a blank cell and
  // writes are dropped.
  Cell At(int column, int row) const;
  void Set(int column, int row, Cell cell);
  void Clear(uint8_t attribute = 0x07);

  const CursorState& cursor() const { return cursor_; }
  void SetCursor(const CursorState& cursor) { cursor_ = cursor; }
  void MoveCursor(int column, int row) {
    cursor_.column = column;
    cursor_.row = row;
  }

  // Raw rows for renderers and whole-screen saves.
  const std::vector<Cell>& cells() const { return cells_; }
  std::vector<Cell>& cells() { return cells_; }

  // Counts changes, so a renderer can skip work when nothing was drawn.
  uint64_t generation() const { return generation_; }
  void Touch() { ++generation_; }

 private:
  int columns_;
  int rows_;
  std::vector<Cell> cells_;
  CursorState cursor_;
  uint64_t generation_ = 0;
};

}  // namespace zpm
