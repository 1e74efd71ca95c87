// The lines of a FidoNet nodelist or pointlist (FTS-0005): which entry a line is and
// the address it has, following the Zone, Region, Host and Boss lines above it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/fido_address.h"

namespace zpm {

enum class Keyword : uint8_t {
  kNode,
  kZone,
  kRegion,
  kHost,
  kHub,
  kPvt,
  kHold,
  kDown,
  kPoint,
  kBoss,
  kUnknown
};

// An entry line cut into the parts the index needs.
struct EntryLine {
  Keyword keyword = Keyword::kNode;
  uint16_t number = 0;
  size_t text_offset = 0;  // where the system name starts in the line
  std::string_view sysop;  // the third field from the system name on
};

// Follows the structure of a nodelist: every entry line gets its address, or a
// message why it has none. Lines below a refused Zone, Region, Host or Boss line
// are refused as well, so that no node is filed in a net it does not belong to.
class NodelistStructure {
 public:
  struct Result {
    bool entry = false;  // false for comments, blank lines and Boss lines
    std::optional<FidoAddress> address;
    EntryLine line;
    std::string problem;  // why an entry has no address
  };

  // Reads one line into *result (reused from line to line, so that its text keeps
  // the room it has).
  void Read(std::string_view text, Result* result);

 private:
  std::string Place(const EntryLine& line, FidoAddress* address);
  std::string ReadBoss(std::string_view address);

  std::optional<uint16_t> zone_;
  std::optional<uint16_t> net_;
  std::optional<uint16_t> node_;  // the last node, the boss of Point lines
  bool boss_list_ = false;        // after a Boss line: plain lines are points
  std::string refused_;           // the coordinator line above that was refused
};

// A name for a message, in single quotes: names come from other systems (a file, an
// archive member), and their control characters are shown as escapes.
std::string Quoted(std::string_view name);

}  // namespace zpm
