#include "utilities/zpmnlc/nodelist_lines.h"

#include <array>

#include "platform/dos_path.h"

namespace zpm {
namespace {

constexpr size_t kRequiredFields = 7;  // keyword, number, name, place, sysop, phone, speed

constexpr std::array<std::string_view, 9> kKeywords = {
    "", "ZONE", "REGION", "HOST", "HUB", "PVT", "HOLD", "DOWN", "POINT"};

std::optional<uint16_t> Number(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(value);
}

std::string_view Field(std::string_view text, size_t n, size_t* offset = nullptr) {
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  if (offset != nullptr) *offset = start;
  size_t comma = text.find(',', start);
  return text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                            : comma - start);
}

bool Known(const std::string& keyword) {
  for (std::string_view k : kKeywords) {
    if (k == keyword) return true;
  }
  return false;
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// "Z:N/F" with an optional ".0" or "@domain" after it.
std::optional<FidoAddress> BossAddress(std::string_view text) {
  size_t at = text.find('@');
  text = text.substr(0, at);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  size_t colon = text.find(':');
  size_t slash = text.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) {
    return std::nullopt;
  }
  size_t dot = text.find('.', slash);
  std::string_view node_text = text.substr(slash + 1, dot == std::string_view::npos
                                                          ? std::string_view::npos
                                                          : dot - slash - 1);
  auto zone = Number(text.substr(0, colon));
  auto net = Number(text.substr(colon + 1, slash - colon - 1));
  auto node = Number(node_text);
  if (!zone || !net || !node || *zone == 0) return std::nullopt;
  if (dot != std::string_view::npos && Number(text.substr(dot + 1)) != uint16_t{0}) {
    return std::nullopt;
  }
  return FidoAddress{*zone, *net, *node, 0};
}

}  // namespace

std::string Printable(std::string_view text, size_t shown) {
  std::string printable;
  for (char c : text.substr(0, shown)) {
    auto byte = static_cast<unsigned char>(c);
    printable += byte < 0x20 || byte >= 0x7F ? '?' : c;
  }
  if (text.size() > shown) printable += "...";
  return printable;
}

size_t FieldCount(std::string_view text) {
  size_t count = 1;
  for (char c : text) count += c == ',';
  return count;
}

std::string NodelistStructure::ReadBoss(std::string_view text) {
  std::optional<FidoAddress> boss = BossAddress(Field(text, 1));
  boss_list_ = true;
  if (!boss) {
    zone_.reset();
    refused_ = "Boss line";
    return "Boss line without a valid address";
  }
  zone_ = boss->zone;
  net_ = boss->net;
  node_ = boss->node;
  refused_.clear();
  return {};
}

// The address of an entry line in the structure read so far; a message when it has
// none. Coordinator lines change the structure for the lines below.
std::string NodelistStructure::Place(const EntryLine& line, FidoAddress* address) {
  const std::string& k = line.keyword;
  bool coordinator = k == "ZONE" || k == "REGION" || k == "HOST";
  if (k == "ZONE") {
    if (line.number == 0) {
      zone_.reset();
      refused_ = "Zone line";
      return "Zone 0 is not a zone";
    }
    zone_ = line.number;
    boss_list_ = false;
  }
  if (!refused_.empty() && !coordinator) return "below a refused " + refused_;
  if (!zone_) {
    if (coordinator) refused_ = k == "REGION" ? "Region line" : "Host line";
    return "no Zone line above it";
  }
  refused_.clear();
  if (coordinator) {
    boss_list_ = false;
    net_ = line.number;
    node_ = 0;
    *address = FidoAddress{*zone_, *net_, 0, 0};
    return {};
  }
  if (!net_) return "no net above it";
  if (k == "POINT" || (boss_list_ && k.empty())) {
    if (!node_) return "no node above it";
    if (line.number == 0) return "point 0 is the node itself";
    *address = FidoAddress{*zone_, *net_, *node_, line.number};
    return {};
  }
  node_ = line.number;
  *address = FidoAddress{*zone_, *net_, line.number, 0};
  return {};
}

NodelistStructure::Result NodelistStructure::Read(std::string_view text) {
  Result result;
  if (text.empty() || text.front() == ';' || IsBlank(text)) return result;
  result.entry = true;
  std::string keyword = UpperAscii(Field(text, 0));
  if (keyword == "BOSS") {
    result.problem = ReadBoss(text);
    result.entry = !result.problem.empty();
    return result;
  }
  if (!Known(keyword)) {
    result.problem = "unknown keyword '" + Printable(Field(text, 0)) + "'";
    return result;
  }
  std::optional<uint16_t> number = Number(Field(text, 1));
  if (!number || FieldCount(text) < kRequiredFields) {
    // A coordinator line that cannot be read leaves its nodes without a net.
    if (keyword == "ZONE" || keyword == "REGION" || keyword == "HOST") {
      refused_ = keyword == "ZONE" ? "Zone line" : keyword == "HOST" ? "Host line" : "Region line";
    }
    result.problem = !number ? "the number '" + Printable(Field(text, 1)) + "' is not 0..65535"
                             : "fewer than 7 fields";
    return result;
  }
  result.line.keyword = keyword;
  result.line.number = *number;
  Field(text, 2, &result.line.text_offset);
  result.line.sysop = Field(text, 4);
  FidoAddress address;
  result.problem = Place(result.line, &address);
  if (result.problem.empty()) result.address = address;
  return result;
}

}  // namespace zpm
