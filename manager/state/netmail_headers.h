// What the netmail folder scan keeps of each stored message between scans, held in
// the run's state; manager/netmail/header_cache.h reads and prunes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/files/opened_directory.h"

namespace zpm {

// The header fields the scan looks at, and whether the first text names a point.
struct MessageFacts {
  std::string to_name;  // up to the first zero byte
  std::string from_name;
  uint16_t dest_net = 0;
  uint16_t dest_node = 0;
  uint16_t attribute = 0;
  bool to_point = false;  // a TOPT line of the first 1,024 bytes of text names a point
};

struct CachedMessage {
  FileVersion version;                // as listed before the file was read
  std::optional<MessageFacts> facts;  // none: shorter than a header
};

// Keyed on the file name as stored. Only versions listed at least a coarse clock tick
// (2 seconds) after the file's last change are kept: two changes within one tick can
// leave a version as it was, so a younger file is read on every scan.
struct NetmailHeaderCache {
  std::unordered_map<std::string, CachedMessage> messages;
};

}  // namespace zpm
