// Numbers as texts, and texts as numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zpm {

// Decimal text of value, padded on the left with pad to width characters (never cut).
std::string PadLeft(int64_t value, int width, char pad = ' ');

// Decimal text with separator before every group of three digits from the right:
// Grouped(1234567, '.') is "1.234.567". A minus sign stays in front of the digits.
std::string Grouped(int64_t value, char separator);

// Upper-case hexadecimal digits, 2, 4 or 8 of them.
std::string Hex2(uint8_t value);
std::string Hex4(uint16_t value);
std::string Hex8(uint32_t value);

// A decimal number that fills the whole text: an optional sign and at least one
// digit, nothing else (no blanks). No value for anything else or on overflow.
std::optional<int64_t> ReadNumber(std::string_view text);

}  // namespace zpm
