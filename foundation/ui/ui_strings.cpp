/*
 * Pads, repeats and searches short strings for the screens; the functions work on their arguments
 * alone and keep no state.
 */
#include "foundation/ui/ui_strings.h"

#include <algorithm>

namespace zpm {

std::string PadRight(std::string_view text, int width) {
  std::string out(text);
  if (static_cast<int>(out.size()) < width) out.append(width - out.size(), ' ');
  return out;
}

std::string PadLeft(std::string_view text, int width) {
  if (static_cast<int>(text.size()) >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string Replicate(char c, int count) {
  return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

int NthPosition(std::string_view text, char c, int n) {
  if (n < 1) return 0;
  // n counts down at each match: for the second comma in "a,b,c" it reaches 0 at index 3, and the
  // result is 4.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == c && --n == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

int LastPosition(std::string_view text, char c) {
  size_t at = text.rfind(c);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int CountOrPosition(std::string_view text, std::string_view pattern) {
  // In "abcabc" the pattern "b" gives 2, its count, while "ca" gives 3, its position.
  if (pattern.size() == 1) {
    return static_cast<int>(std::count(text.begin(), text.end(), pattern[0]));
  }
  if (pattern.empty()) return 0;
  size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace zpm
