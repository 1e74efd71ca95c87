/*
 * Fills a packet header with the two addresses and the given time, writing each value as a 16-bit
 * word at its fixed offset. Only zone, net and node are stored; the point number of either address
 * is left out.
 */
#include "tools/zpmdemo/packet_file.h"

namespace zpm::demo {
namespace {

// Header offsets of FTS-0001.
constexpr size_t kOrigNode = 0;
constexpr size_t kDestNode = 2;
constexpr size_t kYear = 4;
constexpr size_t kMonth = 6;  // 0..11
constexpr size_t kDay = 8;
constexpr size_t kHour = 10;
constexpr size_t kMinute = 12;
constexpr size_t kSecond = 14;
constexpr size_t kPacketType = 18;
constexpr size_t kOrigNet = 20;
constexpr size_t kDestNet = 22;
constexpr size_t kOrigZone = 34;
constexpr size_t kDestZone = 36;

}  // namespace

ByteRecord EmptyPacket(const FidoAddress& from, const FidoAddress& to, const LocalTime& when) {
  // The header and the end mark together make a packet of 58 + 2 = 60 bytes.
  ByteRecord packet(kPacketHeaderSize + 2);
  packet.SetU16(kOrigNode, from.node);
  packet.SetU16(kDestNode, to.node);
  packet.SetU16(kYear, static_cast<uint16_t>(when.year));
  // The header counts months from 0, so December, month 12, is stored as 11.
  packet.SetU16(kMonth, static_cast<uint16_t>(when.month - 1));
  packet.SetU16(kDay, static_cast<uint16_t>(when.day));
  packet.SetU16(kHour, static_cast<uint16_t>(when.hour));
  packet.SetU16(kMinute, static_cast<uint16_t>(when.minute));
  packet.SetU16(kSecond, static_cast<uint16_t>(when.second));
  packet.SetU16(kPacketType, 2);
  packet.SetU16(kOrigNet, from.net);
  packet.SetU16(kDestNet, to.net);
  packet.SetU16(kOrigZone, from.zone);
  packet.SetU16(kDestZone, to.zone);
  return packet;  // the message list ends at once: two zero bytes
}

}  // namespace zpm::demo
