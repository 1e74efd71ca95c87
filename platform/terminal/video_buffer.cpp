/*
 * Stores the screen row by row in one vector and turns 1-based addresses into indexes, counting
 * changes for renderers.
 */
#include "platform/terminal/video_buffer.h"

namespace zpm {

VideoBuffer::VideoBuffer(int columns, int rows) { Resize(columns, rows); }

void VideoBuffer::Resize(int columns, int rows) {
  columns_ = columns < 1 ? 1 : columns;
  rows_ = rows < 1 ? 1 : rows;
  cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), Cell{});
  ++generation_;
}

Cell VideoBuffer::At(int column, int row) const {
  if (column < 1 || row < 1 || column > columns_ || row > rows_) return Cell{};
  // Row 2, column 3 of an 80-column screen is index 1 * 80 + 2 = 82.
  return cells_[static_cast<size_t>(row - 1) * columns_ + (column - 1)];
}

void VideoBuffer::Set(int column, int row, Cell cell) {
  if (column < 1 || row < 1 || column > columns_ || row > rows_) return;
  cells_[static_cast<size_t>(row - 1) * columns_ + (column - 1)] = cell;
  // Counts even when the new cell equals the old one.
  ++generation_;
}

void VideoBuffer::Clear(uint8_t attribute) {
  for (Cell& c : cells_) c = Cell{' ', attribute};
  ++generation_;
}

}  // namespace zpm
