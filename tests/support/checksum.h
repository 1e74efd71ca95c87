// A checksum of file bytes for tests that hold a file against a recorded state.
#pragma once

#include <cstdint>
#include <vector>

namespace zpm::test {

// FNV-1a, 64 bits: enough to tell any change of a file from its recorded state.
inline uint64_t Checksum(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3u;
  return hash;
}

}  // namespace zpm::test
