// The check value of a FidoNet nodelist: the XMODEM CRC-16 (initial 0, polynomial
// 1021h, most significant bit first) over every byte after the first line up to the
// closing 1Ah, and the first line that carries it with the day number.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zpm {

// Continues crc over bytes.
uint16_t Crc16Xmodem(uint16_t crc, std::span<const uint8_t> bytes);
uint16_t Crc16Xmodem(uint16_t crc, std::string_view bytes);

// The CRC of a nodelist file, read on its own: over every byte after the first line
// feed up to the first 1Ah or the end. No value when the file cannot be read.
std::optional<uint16_t> NodelistFileCrc(std::string_view file);

// What the first line of a nodelist or nodediff says:
// ";A Friday, December 18, 2026 -- Day number 352 : 12345".
struct NodelistHeader {
  std::optional<int> day;       // 1..366
  std::optional<uint16_t> crc;  // the five digits after the last ":"
};
NodelistHeader ParseNodelistHeader(std::string_view first_line);

// A nodelist as distributed: the first line (header, " : " and the CRC of the body
// as five digits), the body of CR LF lines and the closing 1Ah.
std::string SealedNodelist(std::string_view header, std::string_view body);

}  // namespace zpm
