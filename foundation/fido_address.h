// A FidoNet address: zone:net/node.point, each a 16-bit word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zpm {

struct FidoAddress {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;
  bool operator==(const FidoAddress&) const = default;
};

// "zone:net/node", with ".point" when the point is not 0.
std::string AddressText(const FidoAddress& address);

// Reads an address text; parts that are missing stay 0.
FidoAddress ParseAddress(std::string_view text);

}  // namespace zpm
