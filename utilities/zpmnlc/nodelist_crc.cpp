/*
 * Computes the CRC-16 that guards a nodelist and reads or writes the first line that carries it.
 * The tables are built at compile time; Crc16Xmodem takes eight bytes at a time through them and
 * hands the rest to Step. The result depends on the incoming crc and the bytes alone, so data may
 * be cut anywhere as long as the pieces are fed in order. NodelistFileCrc relies on this to work
 * block by block, while SealedNodelist covers a body in memory; both start from 0.
 */
#include "utilities/zpmnlc/nodelist_crc.h"

#include <array>
#include <cctype>
#include <vector>

#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

// Slicing by eight: eight independent table look-ups per eight bytes instead of a
// chain of eight dependent ones.
constexpr size_t kSlices = 8;
using CrcTables = std::array<std::array<uint16_t, 256>, kSlices>;

constexpr CrcTables MakeTables() {
  CrcTables tables{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    tables[0][i] = crc;
  }
  // tables[0] must be complete before this loop, as the high byte of previous can be any index
  // into it. Each further table pushes one more zero byte through: tables[0][1] is 1021h, and
  // tables[1][1] is 2100h ^ tables[0][10h] = 2100h ^ 1231h = 3331h.
  for (unsigned i = 0; i < 256; ++i) {
    for (size_t t = 1; t < kSlices; ++t) {
      uint16_t previous = tables[t - 1][i];
      tables[t][i] = static_cast<uint16_t>((previous << 8) ^ tables[0][previous >> 8]);
    }
  }
  return tables;
}

constexpr CrcTables kTables = MakeTables();

uint16_t Step(uint16_t crc, uint8_t byte) {
  return static_cast<uint16_t>((crc << 8) ^ kTables[0][((crc >> 8) ^ byte) & 0xFF]);
}

// Digits at the start of text, as a number; no value without any or above limit.
std::optional<int> LeadingNumber(std::string_view text, int limit) {
  size_t i = 0;
  int value = 0;
  // Stopping at six digits keeps value from overflowing, and a count of six marks a number that is
  // too long: "352 : 1" gives 352, "000352" no value.
  while (i < text.size() && i < 6 && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
  }
  if (i == 0 || i == 6 || value > limit) return std::nullopt;
  return value;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

uint16_t Crc16Xmodem(uint16_t crc, std::span<const uint8_t> bytes) {
  size_t i = 0;
  for (; i + kSlices <= bytes.size(); i += kSlices) {
    // The two CRC bytes meet the first two data bytes; the others enter plainly.
    const uint8_t* b = bytes.data() + i;
    // A byte's table number is the count of bytes after it in the group: seven for b[0], none for
    // b[7].
    crc = static_cast<uint16_t>(kTables[7][((crc >> 8) ^ b[0]) & 0xFF] ^
                                kTables[6][(crc ^ b[1]) & 0xFF] ^ kTables[5][b[2]] ^
                                kTables[4][b[3]] ^ kTables[3][b[4]] ^ kTables[2][b[5]] ^
                                kTables[1][b[6]] ^ kTables[0][b[7]]);
  }
  for (; i < bytes.size(); ++i) crc = Step(crc, bytes[i]);
  return crc;
}

uint16_t Crc16Xmodem(uint16_t crc, std::string_view bytes) {
  return Crc16Xmodem(
      crc, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<uint16_t> NodelistFileCrc(std::string_view file) {
  DosFile in = DosFile::Open(file, Access::kRead, Share::kDenyNone);
  if (!in.is_open()) return std::nullopt;
  std::vector<char> block(size_t{1} << 20);
  bool in_first_line = true;
  uint16_t crc = 0;
  for (;;) {
    int64_t got = in.Read(block.data(), block.size());
    // Zero is the end of the file; a negative count is a failed read, which gives no value rather
    // than the CRC of a part.
    if (got <= 0) return got == 0 ? std::optional<uint16_t>(crc) : std::nullopt;
    std::string_view data(block.data(), static_cast<size_t>(got));
    size_t mark = data.find('\x1a');
    std::string_view part = data.substr(0, mark);
    // Blocks without a line feed are skipped whole, so a first line longer than a block still
    // stays out of the CRC.
    if (in_first_line) {
      size_t lf = part.find('\n');
      if (lf == std::string_view::npos) {
        if (mark != std::string_view::npos) return crc;
        continue;
      }
      part.remove_prefix(lf + 1);
      in_first_line = false;
    }
    crc = Crc16Xmodem(crc, part);
    if (mark != std::string_view::npos) return crc;
  }
}

std::string SealedNodelist(std::string_view header, std::string_view body) {
  // A 16-bit value has at most five digits, so the padding length cannot wrap: 42 becomes "00042".
  std::string crc = std::to_string(Crc16Xmodem(0, body));
  return std::string(header) + " : " + std::string(5 - crc.size(), '0') + crc + "\r\n" +
         std::string(body) + "\x1a";
}

NodelistHeader ParseNodelistHeader(std::string_view first_line) {
  NodelistHeader header;
  std::string upper = UpperAscii(first_line);
  if (size_t at = upper.find("DAY NUMBER"); at != std::string::npos) {
    std::optional<int> day = LeadingNumber(TrimBlanks(first_line.substr(at + 10)), 366);
    if (day && *day >= 1) header.day = day;
  }
  if (size_t colon = first_line.rfind(':'); colon != std::string_view::npos) {
    std::string_view digits = TrimBlanks(first_line.substr(colon + 1));
    std::optional<int> crc = LeadingNumber(digits, 65535);
    // LeadingNumber stops at the first other character, so without this test "12345 x" would pass
    // as a CRC.
    bool only_digits = digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (crc && only_digits) header.crc = static_cast<uint16_t>(*crc);
  }
  return header;
}

}  // namespace zpm
