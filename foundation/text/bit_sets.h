// Single bits of bytes and words, as the configuration's flag fields hold them.
#pragma once

#include <concepts>
#include <cstdint>

namespace zpm {

// The mask of a bit number: taken modulo 32 for the shift, so a bit beyond the
// width of T gives no bit at all.
template <std::unsigned_integral T>
constexpr T BitMask(int bit) {
  return static_cast<T>(uint32_t{1} << (static_cast<unsigned>(bit) % 32));
}

template <std::unsigned_integral T>
constexpr void SetBit(T& value, int bit) {
  value = static_cast<T>(value | BitMask<T>(bit));
}

template <std::unsigned_integral T>
constexpr void ClearBit(T& value, int bit) {
  value = static_cast<T>(value & ~BitMask<T>(bit));
}

template <std::unsigned_integral T>
constexpr bool BitIsSet(T value, int bit) {
  return (value & BitMask<T>(bit)) != 0;
}

}  // namespace zpm
