/*
 * Checks what a request carries against one token held in memory. A bearer header is compared with
 * the token itself, while cookies and login codes are checked by computing their HMAC-SHA256 again
 * with the token as key, so neither has to be stored when it is handed out. Used login codes are
 * the one changing state, kept under a mutex until their time has passed.
 */
#include "utilities/zpmweb/access_token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>
#include <fstream>
#include <vector>

#include "platform/files/file_status.h"

namespace zpm::web {
namespace {

std::string Hex(const unsigned char* bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < count; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  // Blank text must leave here, since substr throws when its start is npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The value of one cookie in a Cookie header ("a=1; zpmweb=...").
std::optional<std::string> CookieNamed(const std::string& header, const std::string& name) {
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find(';', at);
    if (end == std::string::npos) end = header.size();
    std::string pair = Trimmed(header.substr(at, end - at));
    // The size test makes the character after the name exist, and the "=" test keeps a longer name
    // such as "zpmweb2" from matching "zpmweb".
    if (pair.size() > name.size() && pair.compare(0, name.size(), name) == 0 &&
        pair[name.size()] == '=') {
      return pair.substr(name.size() + 1);
    }
    at = end + 1;
  }
  return std::nullopt;
}

struct LoginParts {
  std::time_t expires = 0;
  std::string nonce;
  std::string mac;
};

// "<expires>.<nonce>.<mac>".
std::optional<LoginParts> SplitLoginCode(const std::string& code) {
  size_t first = code.find('.');
  // Without a first dot, second takes over npos, so the one test below covers both dots.
  size_t second = first == std::string::npos ? first : code.find('.', first + 1);
  if (second == std::string::npos) return std::nullopt;
  LoginParts parts;
  long long expires = 0;
  auto [end, error] = std::from_chars(code.data(), code.data() + first, expires);
  // The number must fill the whole field up to the dot: "12x.n.m" and an empty field are refused.
  if (error != std::errc() || end != code.data() + first) return std::nullopt;
  parts.expires = static_cast<std::time_t>(expires);
  parts.nonce = code.substr(first + 1, second - first - 1);
  parts.mac = code.substr(second + 1);
  if (parts.nonce.empty() || parts.nonce.size() > 64) return std::nullopt;
  return parts;
}

}  // namespace

TokenRead ReadTokenFile(const std::string& host_path) {
  std::ifstream in(host_path);
  if (!in) return {{}, "cannot read the token file '" + host_path + "'"};
  if (OthersMayAccess(host_path)) {
    return {{}, "the token file '" + host_path + "' may be read by others (chmod 600 it)"};
  }
  std::string line;
  std::getline(in, line);
  std::string token = Trimmed(line);
  if (token.size() < kMinimumTokenLength) {
    return {{},
            "the token in '" + host_path + "' is shorter than " +
                std::to_string(kMinimumTokenLength) + " characters"};
  }
  return {token, {}};
}

bool SameSecret(const std::string& a, const std::string& b) {
  // CRYPTO_memcmp reads the same count from both texts, so unequal lengths must be turned away
  // first.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string AccessToken::Mac(const std::string& text) const {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), token_.data(), static_cast<int>(token_.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length);
  return Hex(mac, length);
}

bool AccessToken::AcceptsBearer(const std::string& authorization) const {
  static const std::string kScheme = "Bearer ";
  if (authorization.compare(0, kScheme.size(), kScheme) != 0) return false;
  return SameSecret(Trimmed(authorization.substr(kScheme.size())), token_);
}

bool AccessToken::AcceptsCookie(const std::string& cookie_header) const {
  std::optional<std::string> value = CookieNamed(cookie_header, kCookieName);
  return value && SameSecret(*value, CookieValue());
}

// The fixed text differs from the "login:" prefix of link codes, so a MAC taken from a link does
// not pass as a cookie.
std::string AccessToken::CookieValue() const { return Mac("cookie"); }

std::string AccessToken::LoginCode(std::time_t expires, const std::string& nonce) const {
  std::string signed_part = std::to_string(expires) + "." + nonce;
  return signed_part + "." + Mac("login:" + signed_part);
}

bool AccessToken::UseLoginCode(const std::string& code, std::time_t now) {
  std::optional<LoginParts> parts = SplitLoginCode(code);
  // With now at 1000, expiry times 1000 to 1900 pass and 1901 is refused.
  if (!parts || parts->expires < now || parts->expires > now + kLinkLifetimeSeconds) return false;
  // Built from the parsed number, so "0100.n" and "100.n" are one code here and in used_codes_.
  std::string signed_part = std::to_string(parts->expires) + "." + parts->nonce;
  if (!SameSecret(parts->mac, Mac("login:" + signed_part))) return false;
  std::lock_guard<std::mutex> lock(used_mutex_);
  // Codes past their time need no memory: they are refused by their time.
  while (!used_codes_.empty() && used_codes_.begin()->first < now) {
    used_codes_.erase(used_codes_.begin());
  }
  // Looking up and recording are one step under the lock, so of two requests with the same code
  // one wins. Only codes with a matching MAC get this far and take up memory.
  return used_codes_.emplace(parts->expires, parts->nonce).second;
}

}  // namespace zpm::web
