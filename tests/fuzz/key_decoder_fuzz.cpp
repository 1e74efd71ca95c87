// The key decoder: terminal input bytes, fed in pieces of every size, become BIOS key
// events and mouse reports.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/terminal/key_decoder.h"
#include "tests/fuzz/support/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t piece = 1 + data[0] % 16;
  zpm::KeyDecoder decoder;
  size_t events = 0;
  for (size_t at = 0; at < input.size(); at += piece) {
    decoder.Feed(input.substr(at, piece));
    while (decoder.Next()) {
      // Every event takes at least one byte.
      if (++events > input.size()) zpm::fuzz::Trap("more key events than bytes");
    }
  }
  decoder.Expire();
  while (decoder.Next()) {
    if (++events > input.size()) zpm::fuzz::Trap("more key events than bytes");
  }
  return 0;
}
