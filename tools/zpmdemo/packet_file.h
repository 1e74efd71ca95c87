// A minimal FidoNet packet (FTS-0001 type 2): the 58-byte header and the two zero
// bytes that end the message list. Enough for a tosser to accept and discard it.
#pragma once

#include <string_view>

#include "foundation/text/fido_address.h"
#include "platform/base/bytes.h"
#include "platform/process/clock.h"

namespace zpm::demo {

constexpr size_t kPacketHeaderSize = 58;

ByteRecord EmptyPacket(const FidoAddress& from, const FidoAddress& to, const LocalTime& when);

}  // namespace zpm::demo
