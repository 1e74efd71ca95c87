/*
 * Turns nodelist lines into addresses, one line at a time and in file order, because an address
 * depends on the lines above. Read cuts a line with Fields, looks up its keyword and checks its
 * number, then lets ReadBoss or Place work on the shared state: the current zone, net and node,
 * whether a Boss line governs, and which line was refused. Place both uses that state and moves it
 * on, so one NodelistStructure should serve one list from its top. Problems come back as texts, an
 * empty one meaning success.
 */
#include "utilities/zpmnlc/nodelist_lines.h"

#include <array>
#include <cstring>

#include "foundation/text/visible_text.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr size_t kRequiredFields = 7;  // keyword, number, name, place, sysop, phone, speed

struct KeywordName {
  std::string_view name;
  Keyword keyword;
};
constexpr std::array<KeywordName, 10> kKeywords = {{{"", Keyword::kNode},
                                                    {"ZONE", Keyword::kZone},
                                                    {"REGION", Keyword::kRegion},
                                                    {"HOST", Keyword::kHost},
                                                    {"HUB", Keyword::kHub},
                                                    {"PVT", Keyword::kPvt},
                                                    {"HOLD", Keyword::kHold},
                                                    {"DOWN", Keyword::kDown},
                                                    {"POINT", Keyword::kPoint},
                                                    {"BOSS", Keyword::kBoss}}};

// The whole field has to match, apart from case: "zone" is a Zone line, while "Zones" or a keyword
// with a blank before it is kUnknown.
Keyword KeywordOf(std::string_view text) {
  for (const KeywordName& k : kKeywords) {
    if (EqualsIgnoringCase(k.name, text)) return k.keyword;
  }
  return Keyword::kUnknown;
}

bool IsCoordinator(Keyword k) {
  return k == Keyword::kZone || k == Keyword::kRegion || k == Keyword::kHost;
}

// Any keyword other than Zone and Host comes out as "Region line", so callers test IsCoordinator
// first.
std::string LineName(Keyword k) {
  return k == Keyword::kZone ? "Zone line" : k == Keyword::kHost ? "Host line" : "Region line";
}

// The first fields of a line: where each of fields 0..4 starts and ends, and the
// number of fields up to the seven of an entry (the rest is not looked at).
struct Fields {
  static constexpr size_t kCut = 5;
  std::array<std::string_view, kCut> field;
  size_t start[kCut] = {};
  size_t count = 0;

  // The views in field point into text and live no longer than it does. For
  // "Host,5020,Net,City,Name,Phone,300,CM" the loop ends at count 7 with start[2] = 10 and
  // field[4] = "Name"; a line with fewer commas leaves the later fields empty.
  explicit Fields(std::string_view text) {
    size_t begin = 0;
    while (count < kRequiredFields) {
      const void* hit = std::memchr(text.data() + begin, ',', text.size() - begin);
      size_t end = hit == nullptr
                       ? text.size()
                       : static_cast<size_t>(static_cast<const char*>(hit) - text.data());
      if (count < kCut) {
        field[count] = text.substr(begin, end - begin);
        start[count] = begin;
      }
      ++count;
      if (hit == nullptr) break;
      begin = end + 1;
    }
  }
};

// Five digits at most keep value below 100000, so it cannot overflow before the range test, which
// then refuses 65536 to 99999. Signs and blanks are refused too.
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
  // The dot is looked for after the slash. "2:5020/100.0@domain" has lost its domain by now and
  // yields node "100" and point "0"; a point other than 0, or a dot with nothing after it, is
  // refused below.
  size_t dot = text.find('.', slash);
  std::string_view node_text = text.substr(
      slash + 1, dot == std::string_view::npos ? std::string_view::npos : dot - slash - 1);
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

std::string Quoted(std::string_view name) { return "'" + VisibleText(name) + "'"; }

// A refused Boss line also clears zone_, so that plain lines below it cannot become points of the
// boss before it.
std::string NodelistStructure::ReadBoss(std::string_view address) {
  std::optional<FidoAddress> boss = BossAddress(address);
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
  Keyword k = line.keyword;
  bool coordinator = IsCoordinator(k);
  if (k == Keyword::kZone) {
    if (line.number == 0) {
      zone_.reset();
      refused_ = "Zone line";
      return "Zone 0 is not a zone";
    }
    zone_ = line.number;
  }
  // A coordinator line passes this test because it can start a new net; other lines stay refused
  // until a coordinator or Boss line is accepted.
  if (!refused_.empty() && !coordinator) return "below a refused " + refused_;
  if (!zone_) {
    if (coordinator) refused_ = LineName(k);
    return "no Zone line above it";
  }
  refused_.clear();
  if (coordinator) {
    boss_list_ = false;
    net_ = line.number;
    // The coordinator itself is node 0 of its net, so a Point line directly below Host 5020 in
    // zone 2 becomes 2:5020/0.n. A Zone line serves as its own net: Zone 2 is 2:2/0.
    node_ = 0;
    *address = FidoAddress{*zone_, *net_, 0, 0};
    return {};
  }
  if (!net_) return "no net above it";
  // Below "Boss,2:5020/100" a plain line numbered 7 is 2:5020/100.7. node_ stays as it is here, so
  // that further points find the same boss.
  if (k == Keyword::kPoint || (boss_list_ && k == Keyword::kNode)) {
    if (!node_) return "no node above it";
    if (line.number == 0) return "point 0 is the node itself";
    *address = FidoAddress{*zone_, *net_, *node_, line.number};
    return {};
  }
  node_ = line.number;
  *address = FidoAddress{*zone_, *net_, line.number, 0};
  return {};
}

void NodelistStructure::Read(std::string_view text, Result* result) {
  result->entry = false;
  result->address.reset();
  result->problem.clear();
  if (text.empty() || text.front() == ';' || IsBlank(text)) return;
  result->entry = true;
  Fields fields(text);
  Keyword keyword = KeywordOf(fields.field[0]);
  if (keyword == Keyword::kBoss) {
    result->problem = ReadBoss(fields.count > 1 ? fields.field[1] : std::string_view());
    // An accepted Boss line counts as no entry, but a refused one does, so that its problem
    // belongs to an entry.
    result->entry = !result->problem.empty();
    return;
  }
  if (keyword == Keyword::kUnknown) {
    result->problem = "unknown keyword";
    return;
  }
  std::optional<uint16_t> number = Number(fields.field[1]);
  if (!number || fields.count < kRequiredFields) {
    // A coordinator line that cannot be read leaves its nodes without a net.
    if (IsCoordinator(keyword)) refused_ = LineName(keyword);
    result->problem = !number ? "its number is not 0..65535" : "fewer than 7 fields";
    return;
  }
  // Earlier returns leave result->line as the previous call set it. Its sysop is a view into text,
  // so it must be used before the caller's line buffer changes.
  result->line = EntryLine{keyword, *number, fields.start[2], fields.field[4]};
  FidoAddress address;
  result->problem = Place(result->line, &address);
  if (result->problem.empty()) result->address = address;
}

}  // namespace zpm
