// CRC-32 of IEEE 802.3 (reflected polynomial EDB88320h) with the initial value
// FFFFFFFFh and without the final complement: the password check value and the
// session key of an address are this value.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zpm {

uint32_t Crc32(std::span<const uint8_t> bytes);
uint32_t Crc32(std::string_view text);
// Eight upper-case hexadecimal digits, most significant first.
std::string Crc32Hex(std::string_view text);
// The stored form of a password: Crc32 of the password with a..z upper-cased; the
// empty password is stored as 0 (no password).
uint32_t PasswordCheckValue(std::string_view password);

}  // namespace zpm
