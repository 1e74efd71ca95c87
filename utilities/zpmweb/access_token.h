// The access token of a bind beyond the loopback: read from a file only its owner may
// read, compared in constant time, and the two forms a browser carries instead of it:
// a cookie derived from the token, and the one-time login link that sets the cookie.
#pragma once

#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace zpm::web {

// A token shorter than this is refused: it could be guessed.
inline constexpr size_t kMinimumTokenLength = 32;
// How long a login link may be used after it was made.
inline constexpr std::time_t kLinkLifetimeSeconds = 15 * 60;
inline constexpr const char* kCookieName = "zpmweb";

struct TokenRead {
  std::optional<std::string> token;
  std::string error;  // why there is none
};

// The first line of the file, surrounding blanks removed. Refused when the group or
// others may access the file, when it is missing or empty, or when the token is short.
TokenRead ReadTokenFile(const std::string& host_path);

// Equal texts, in a time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b);

class AccessToken {
 public:
  explicit AccessToken(std::string token) : token_(std::move(token)) {}

  // "Authorization: Bearer <token>".
  bool AcceptsBearer(const std::string& authorization) const;
  // The Cookie header carries kCookieName with the cookie value.
  bool AcceptsCookie(const std::string& cookie_header) const;
  // What the cookie holds: derived from the token, so the token never reaches the
  // browser, and a new token makes every cookie void.
  std::string CookieValue() const;

  // The code of a login link valid until expires; nonce makes each link its own.
  std::string LoginCode(std::time_t expires, const std::string& nonce) const;
  // True once for a code made with this token that has not expired; a code used
  // before is refused.
  bool UseLoginCode(const std::string& code, std::time_t now);

 private:
  std::string Mac(const std::string& text) const;

  std::string token_;
  std::mutex used_mutex_;
  std::set<std::pair<std::time_t, std::string>> used_codes_;  // (expires, nonce)
};

}  // namespace zpm::web
