// Bytes from the kernel's random number generator, for secrets such as the web
// status page's access token.
#pragma once

#include <optional>
#include <string>

namespace zpm {

// count bytes of the kernel's cryptographic random source; no value when it cannot
// give them (it never gives fewer).
std::optional<std::string> RandomBytes(size_t count);

// The same as lower-case hexadecimal digits (two a byte).
std::optional<std::string> RandomHex(size_t count);

}  // namespace zpm
