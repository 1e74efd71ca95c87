/*
 * Parses LINEMARK's words into a LinemarkRequest and turns a request into a USERON.BBS record.
 * ParseLinemarkArguments gives each word to ApplyArgument, which finds its key in kKeys, cuts the
 * value to the length listed there and has Apply store it; words it does not know are skipped
 * silently. The handle default and the underscore conversion wait until BuildUsersOnlineRecord.
 */
#include "utilities/linemark/linemark_arguments.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/files/dos_path.h"

namespace zpm {
namespace {

enum class Key { kFile, kName, kHandle, kLocation, kLine, kSpeed, kCalls, kStatus, kCustom };

struct KeySpec {
  std::string_view prefix;  // upper case, up to and including the colon
  Key key;
  size_t max_length;  // characters of the value that are taken
};

constexpr KeySpec kKeys[] = {
    {"FILE:", Key::kFile, 255},        {"NAME:", Key::kName, 35},     {"USER:", Key::kName, 35},
    {"ALIAS:", Key::kHandle, 35},      {"HANDLE:", Key::kHandle, 35}, {"CITY:", Key::kLocation, 35},
    {"LOCATION:", Key::kLocation, 35}, {"LINE:", Key::kLine, 3},      {"NODE:", Key::kLine, 3},
    {"SPEED:", Key::kSpeed, 35},       {"CALLS:", Key::kCalls, 35},   {"STATUS:", Key::kStatus, 35},
    {"CUSTOM:", Key::kCustom, 10},
};

// Digits only; anything else is not a number. Long digit strings saturate instead of
// overflowing.
std::optional<uint64_t> DecimalValue(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Capping after each digit keeps the next step near 10 to the 13th at most, far inside 64 bits,
  // however many digits follow.
  constexpr uint64_t kCeiling = 1'000'000'000'000ULL;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + static_cast<uint64_t>(c - '0'), kCeiling);
  }
  return value;
}

// Speeds and call counts beyond 16 bits keep the largest value the field holds
// rather than wrapping around to a small one.
uint16_t WordValue(std::string_view text) {
  // "70000" is stored as 65535, while "12a" and an empty value give 0.
  return static_cast<uint16_t>(std::min<uint64_t>(DecimalValue(text).value_or(0), 0xFFFF));
}

// A status code the byte cannot hold means nothing: it counts as not a number.
uint8_t StatusValue(std::string_view text) {
  uint64_t value = DecimalValue(text).value_or(0);
  return value > 0xFF ? 0 : static_cast<uint8_t>(value);
}

// A later word overwrites an earlier one with the same Key, so of "-Name:A -User:B" the name B
// remains.
void Apply(Key key, std::string_view value, LinemarkRequest& request) {
  switch (key) {
    case Key::kFile: request.file_name = value; break;
    case Key::kName: request.user_name = value; break;
    case Key::kHandle: request.handle = value; break;
    case Key::kLocation: request.location = value; break;
    case Key::kLine: request.line = static_cast<int>(DecimalValue(value).value_or(0)); break;
    case Key::kSpeed: request.speed = WordValue(value); break;
    case Key::kCalls: request.calls = WordValue(value); break;
    case Key::kStatus: request.status = StatusValue(value); break;
    case Key::kCustom: request.custom_status = value; break;
  }
}

void ApplyArgument(std::string_view word, LinemarkRequest& request) {
  if (word.empty() || (word[0] != '-' && word[0] != '/')) return;
  word.remove_prefix(1);
  // The first colon ends the key and later ones belong to the value, so "-File:C:\RA\USERON.BBS"
  // keeps its drive letter.
  size_t colon = word.find(':');
  if (colon == std::string_view::npos) return;  // no key without its colon
  std::string key = UpperAscii(word.substr(0, colon + 1));
  std::string_view value = word.substr(colon + 1);
  for (const KeySpec& spec : kKeys) {
    if (key == spec.prefix) {
      Apply(spec.key, value.substr(0, spec.max_length), request);
      return;
    }
  }
}

std::string SpacesForUnderscores(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

}  // namespace

LinemarkRequest ParseLinemarkArguments(std::span<const std::string> arguments) {
  LinemarkRequest request;
  // The minimum is needed because first() may not be asked for more words than the span holds.
  size_t count = std::min(arguments.size(), kLinemarkMaxArguments);
  for (const std::string& word : arguments.first(count)) ApplyArgument(word, request);
  return request;
}

UsersOnlineRecord BuildUsersOnlineRecord(const LinemarkRequest& request) {
  namespace f = useron_field;
  UsersOnlineRecord record;
  // Chosen from the raw text, so a handle typed as "_" counts as given and ends up as a space.
  std::string handle = request.handle.empty() ? request.user_name : request.handle;
  record.Set(f::kUserName, SpacesForUnderscores(request.user_name));
  record.Set(f::kHandle, SpacesForUnderscores(handle));
  record.Set(f::kLine, static_cast<uint8_t>(request.line));
  record.Set(f::kSpeed, request.speed);
  record.Set(f::kLocation, SpacesForUnderscores(request.location));
  record.Set(f::kStatus, request.custom_status.empty() ? request.status : kCustomStatusCode);
  record.Set(f::kStatusText, SpacesForUnderscores(request.custom_status));
  record.Set(f::kCalls, request.calls);
  return record;
}

}  // namespace zpm
