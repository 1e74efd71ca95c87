#include "foundation/text/number_texts.h"

#include <limits>

namespace zpm {
namespace {

std::string HexDigits(uint32_t value, int count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<size_t>(count), '0');
  for (size_t i = text.size(); i-- > 0; value >>= 4) text[i] = kDigits[value & 15];
  return text;
}

}  // namespace

std::string PadLeft(int64_t value, int width, char pad) {
  std::string text = std::to_string(value);
  if (width > 0 && text.size() < static_cast<size_t>(width)) {
    text.insert(0, static_cast<size_t>(width) - text.size(), pad);
  }
  return text;
}

std::string Grouped(int64_t value, char separator) {
  std::string digits = std::to_string(value);
  size_t first = (digits[0] == '-') ? 1 : 0;
  for (size_t i = digits.size(); i > first + 3; i -= 3) digits.insert(i - 3, 1, separator);
  return digits;
}

std::string Hex2(uint8_t value) { return HexDigits(value, 2); }
std::string Hex4(uint16_t value) { return HexDigits(value, 4); }
std::string Hex8(uint32_t value) { return HexDigits(value, 8); }

std::optional<int64_t> ReadNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  int64_t result = static_cast<int64_t>(value);
  return negative ? -result : result;
}

}  // namespace zpm
