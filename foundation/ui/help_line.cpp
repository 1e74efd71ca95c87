/*
 * Draws text on the bottom row, and saves and restores that row for callers that borrow it.
 * HelpLine cuts its text at each "~" and writes the pieces side by side in alternating attributes,
 * while SavedHelpLine works on the buffer cells themselves.
 */
#include "foundation/ui/help_line.h"

#include <string>

#include "foundation/text/number_texts.h"
#include "foundation/ui/windows.h"

namespace zpm {

void HelpLine(Screen& screen, std::string_view text) {
  size_t shown = 0;
  // The marks take no cell, so padding goes by visible length: "Press ~Esc~" shows 9 of its 11
  // characters and gets 71 blanks on an 80-column row.
  for (char c : text) shown += c != '~';
  std::string padded(text);
  if (shown < static_cast<size_t>(screen.columns())) padded.append(screen.columns() - shown, ' ');

  const int row = screen.rows();
  int column = 1;
  uint8_t attribute = kHelpTextAttribute;
  size_t start = 0;
  // A mark at the very end leaves start equal to the size, which gives one empty last piece.
  while (start <= padded.size()) {
    size_t tilde = padded.find('~', start);
    size_t end = tilde == std::string::npos ? padded.size() : tilde;
    std::string_view piece(padded.data() + start, end - start);
    WriteAt(screen, column, row, attribute, piece);
    column += static_cast<int>(piece.size());
    if (tilde == std::string::npos) break;
    attribute = attribute == kHelpTextAttribute ? kHelpKeyAttribute : kHelpTextAttribute;
    start = tilde + 1;
  }
}

SavedHelpLine::SavedHelpLine(Screen& screen) : screen_(screen) {
  for (int column = 1; column <= screen.columns(); ++column) {
    cells_.push_back(screen.buffer().At(column, screen.rows()));
  }
}

SavedHelpLine::~SavedHelpLine() {
  for (int column = 1; column <= static_cast<int>(cells_.size()); ++column) {
    screen_.buffer().Set(column, screen_.rows(), cells_[column - 1]);
  }
}

void HelpLineCount(Screen& screen, int64_t count, int word_column) {
  std::string text = PadLeft(count, 5) + " ";
  WriteAt(screen, word_column - static_cast<int>(text.size()), screen.rows(), kHelpTextAttribute,
          text);
}

}  // namespace zpm
