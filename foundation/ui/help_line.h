// The help line on the bottom row, with "~" switching key names to the highlight.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/ui/screen.h"

namespace zpm {

inline constexpr uint8_t kHelpTextAttribute = 0x07;
inline constexpr uint8_t kHelpKeyAttribute = 0x0E;

// Shows text on the bottom row from column 1, padded with blanks to the end of the
// row; each "~" switches between 07h and 0Eh and is not shown. An empty text blanks
// the row.
void HelpLine(Screen& screen, std::string_view text);

// Writes count on the help line so that it ends one blank before the word that starts
// at word_column ("   12 entries"), right-aligned in five columns and wider when it
// must.
void HelpLineCount(Screen& screen, int64_t count, int word_column);

// Keeps the bottom row as it is at construction and puts it back at destruction, so a
// window that writes its own help line leaves the caller's in place when it closes.
class SavedHelpLine {
 public:
  explicit SavedHelpLine(Screen& screen);
  ~SavedHelpLine();
  SavedHelpLine(const SavedHelpLine&) = delete;
  SavedHelpLine& operator=(const SavedHelpLine&) = delete;

 private:
  Screen& screen_;
  std::vector<Cell> cells_;
};

}  // namespace zpm
