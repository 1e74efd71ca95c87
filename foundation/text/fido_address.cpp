#include "foundation/text/fido_address.h"

#include <optional>

#include "foundation/text/number_texts.h"
#include "foundation/text/text_trim.h"

namespace zpm {
namespace {

// A part of an address: a number that fits a word.
std::optional<uint16_t> ReadPart(std::string_view text) {
  auto value = ReadNumber(text);
  if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

}  // namespace

std::string AddressText(const FidoAddress& address) {
  std::string text = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                     std::to_string(address.node);
  if (address.point != 0) text += "." + std::to_string(address.point);
  return text;
}

FidoAddress ParseAddress(std::string_view text) {
  FidoAddress address;
  text = TrimBlanks(text);
  if (size_t colon = text.find(':'); colon != std::string_view::npos) {
    auto zone = ReadPart(text.substr(0, colon));
    if (!zone) return address;
    address.zone = *zone;
    text.remove_prefix(colon + 1);
  }
  address.net = address.zone;
  if (size_t slash = text.find('/'); slash != std::string_view::npos) {
    auto net = ReadPart(text.substr(0, slash));
    if (!net) return address;
    address.net = *net;
    text.remove_prefix(slash + 1);
  }
  size_t dot = text.find('.');
  auto node = ReadPart(text.substr(0, dot));
  if (!node) return address;
  address.node = *node;
  if (dot != std::string_view::npos) {
    if (auto point = ReadPart(text.substr(dot + 1))) address.point = *point;
  }
  return address;
}

}  // namespace zpm
