// The small string helpers of the screens. Positions are 1-based, 0 means none.
// Upper-casing (a..z only) is UpperAscii in platform/files/dos_names.h.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// Blanks added to reach width; a longer text is returned unchanged.
std::string PadRight(std::string_view text, int width);
std::string PadLeft(std::string_view text, int width);
// count copies of c (none for a count below 1).
std::string Replicate(char c, int count);
// The position of the n-th c in text, 0 when there are fewer.
int NthPosition(std::string_view text, char c, int n);
// The position of the last c in text, 0 when there is none.
int LastPosition(std::string_view text, char c);
// For a one-character pattern the number of its occurrences; for a longer pattern
// the position of its first occurrence (0 when absent, and for an empty pattern).
int CountOrPosition(std::string_view text, std::string_view pattern);

}  // namespace zpm
