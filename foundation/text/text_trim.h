// Trimming of texts read from fixed-size fields, where blanks, zero bytes and FFh
// characters stand for "nothing".
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// Removes trailing (TrimRight) or leading (TrimLeft) zero bytes, blanks and FFh.
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);

// Removes leading and trailing blanks only.
std::string_view TrimBlanks(std::string_view text);

// Removes trailing characters that occur in chars.
std::string TrimRightOf(std::string_view text, std::string_view chars);

}  // namespace zpm
