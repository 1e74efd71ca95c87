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

// Reads "zone:net/node.point": every part is optional; the net is the zone unless a
// "/" gives it ("2:5" is 2:2/5). A part that is not a number from 0 to 65535 ends
// the reading; what was read before it stays, the rest is 0.
FidoAddress ParseAddress(std::string_view text);

}  // namespace zpm
