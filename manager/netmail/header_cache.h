// What the netmail folder scan needs of each stored message, read through the cache
// the run keeps (manager/state/netmail_headers.h), so that a message whose file is
// unchanged is not opened and read again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "manager/state/netmail_headers.h"
#include "platform/files/opened_directory.h"

namespace zpm {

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
