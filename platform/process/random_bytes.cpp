/*
 * Fills a string from getrandom, in as many calls as that takes, and spells it in hexadecimal on
 * request.
 */
#include "platform/process/random_bytes.h"

#include <sys/random.h>

#include <cerrno>

namespace zpm {

std::optional<std::string> RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  size_t filled = 0;
  while (filled < count) {
    ssize_t got = ::getrandom(bytes.data() + filled, count - filled, 0);
    // A signal that comes before the first byte is no failure: ask again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    filled += static_cast<size_t>(got);
  }
  return bytes;
}

std::optional<std::string> RandomHex(size_t count) {
  std::optional<std::string> bytes = RandomBytes(count);
  if (!bytes) return std::nullopt;
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : *bytes) {
    // High half first: byte 3Fh gives "3f".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

}  // namespace zpm
