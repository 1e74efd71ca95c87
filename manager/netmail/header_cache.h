// What the netmail folder scan needs of each stored message, kept between scans so
// that a message whose file is unchanged is not opened and read again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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

// One message as the scan sees it.
struct MessageRead {
  bool opened = false;  // false: the file could not be opened (it is skipped)
  std::optional<MessageFacts> facts;
  bool close_failed = false;
};

// The facts of a listed message: the cached ones while its version is unchanged,
// otherwise read through the folder (opened denying others write access). listed_ns
// is the time (ns since the epoch) at which the listing began.
MessageRead ReadMessageFacts(const OpenedDirectory& folder, const ListedFile& file,
                             int64_t listed_ns, NetmailHeaderCache& cache);

// Forgets the messages that the last listing no longer holds.
void KeepOnlyListed(NetmailHeaderCache& cache, const std::vector<ListedFile>& listed);

}  // namespace zpm
