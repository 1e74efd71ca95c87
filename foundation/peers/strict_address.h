// Reading an address as a sysop types it: strictly zone:net/node with an
// optional .point and an optional @domain, every part a number.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/text/fido_address.h"

namespace zpm {

// The address of text, or nothing when text is not
// zone:net/node[.point][@domain] with numbers of 0..65535 and a zone above 0.
std::optional<FidoAddress> ParseStrictAddress(std::string_view text);

}  // namespace zpm
