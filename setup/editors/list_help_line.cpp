/*
 * Pads the gap between a list's keys and the exit key so that the line fills the screen width.
 */
#include "setup/editors/list_help_line.h"

#include <string>

#include "foundation/ui/help_line.h"

namespace zpm {

namespace {
constexpr std::string_view kExitKey = "~Esc~-Exit";

// The "~" marks take no column, so "~Esc~-Exit" counts as 8 and not 10.
size_t VisibleLength(std::string_view text) {
  size_t length = 0;
  for (char c : text) length += c != '~';
  return length;
}
}  // namespace

void ListHelpLine(Screen& screen, std::string_view keys) {
  size_t used = VisibleLength(keys) + VisibleLength(kExitKey);
  size_t columns = static_cast<size_t>(screen.columns());
  // Keys too long for the screen still get one blank before the exit key; testing first also keeps
  // the unsigned subtraction from wrapping.
  std::string gap(used < columns ? columns - used : 1, ' ');
  HelpLine(screen, std::string(keys) + gap + std::string(kExitKey));
}

}  // namespace zpm
