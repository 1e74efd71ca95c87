#include "foundation/text/crc32.h"

#include <array>
#include <cstdio>

#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) crc = kTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t Crc32(std::string_view text) {
  return Crc32(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string Crc32Hex(std::string_view text) {
  char out[9];
  std::snprintf(out, sizeof out, "%08X", Crc32(text));
  return out;
}

uint32_t PasswordCheckValue(std::string_view password) {
  return password.empty() ? 0 : Crc32(UpperAscii(password));
}

}  // namespace zpm
