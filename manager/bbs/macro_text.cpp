/*
 * Searches by comparing a window the size of the macro at each position, and edits the caller's
 * string in place on a hit.
 */
#include "manager/bbs/macro_text.h"

#include "platform/files/dos_path.h"

namespace zpm {

size_t FindIgnoringCase(std::string_view text, std::string_view what) {
  // An empty macro counts as not found, so it never inserts its value.
  if (what.empty() || what.size() > text.size()) return std::string_view::npos;
  for (size_t i = 0; i + what.size() <= text.size(); ++i) {
    if (EqualsIgnoringCase(text.substr(i, what.size()), what)) return i;
  }
  return std::string_view::npos;
}

bool ReplaceFirstIgnoringCase(std::string& text, std::string_view macro, std::string_view value) {
  size_t p = FindIgnoringCase(text, macro);
  if (p == std::string_view::npos) return false;
  text.replace(p, macro.size(), value);
  return true;
}

}  // namespace zpm
