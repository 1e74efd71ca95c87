/*
 * Parses by moving one index through the text: each helper checks what stands there and advances
 * only on success, so the first mismatch ends the parse with no value.
 */
#include "foundation/peers/strict_address.h"

#include <charconv>

namespace zpm {
namespace {

// Reads a number of 0..65535 from text at `at`, which moves past it.
std::optional<uint16_t> Number(std::string_view text, size_t& at) {
  unsigned value = 0;
  // For an unsigned type from_chars takes no sign and no leading blank, so "-1" fails; 65536
  // converts but is refused by the range test.
  auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc() || value > 65535) return std::nullopt;
  at = static_cast<size_t>(end - text.data());
  return static_cast<uint16_t>(value);
}

bool Expect(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<FidoAddress> ParseStrictAddress(std::string_view text) {
  text = text.substr(0, text.find('@'));
  size_t at = 0;
  FidoAddress address;
  std::optional<uint16_t> zone = Number(text, at);
  if (!zone || *zone == 0 || !Expect(text, at, ':')) return std::nullopt;
  std::optional<uint16_t> net = Number(text, at);
  if (!net || !Expect(text, at, '/')) return std::nullopt;
  std::optional<uint16_t> node = Number(text, at);
  if (!node) return std::nullopt;
  address = {*zone, *net, *node, 0};
  if (at == text.size()) return address;
  // "2:5020/1." fails too: the dot is accepted, then Number finds no digit.
  std::optional<uint16_t> point = Expect(text, at, '.') ? Number(text, at) : std::nullopt;
  if (!point || at != text.size()) return std::nullopt;
  address.point = *point;
  return address;
}

}  // namespace zpm
