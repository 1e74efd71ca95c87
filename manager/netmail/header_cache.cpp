/*
 * Supplies the folder scan with the facts of each message, opening a file when the cache has no
 * entry for its present version. ReadMessageFacts answers from the cache or reads the header and
 * the first text bytes, then decides whether the result may be kept. KeepOnlyListed afterwards
 * drops entries whose names are gone from the listing, so the cache does not grow with deleted
 * messages.
 */
#include "manager/netmail/header_cache.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "foundation/text/text_trim.h"
#include "manager/netmail/stored_message.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

// Enough text for the kludge lines at the start of a message.
constexpr size_t kKludgeTextBytes = 1024;
// FAT and network file systems keep times in 2-second steps.
constexpr int64_t kCoarseTickNs = 2'000'000'000;

// A change time in the future (a skewed clock) never settles.
bool Settled(const FileVersion& version, int64_t listed_ns) {
  // A file changed again within the same time step could keep the same version, and a cached entry
  // would hide the change. Changed at 8.5 s and listed at 10 s it is too fresh; changed at 8 s it
  // is settled.
  return listed_ns - std::max(version.mtime_ns, version.ctime_ns) >= kCoarseTickNs;
}

// A point's message names the point in a TOPT line; the node does not keep it.
bool AddressedToPoint(std::string_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\x1A", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = UpperAscii(Trim(text.substr(start, end - start)));
    // A point number that starts with 0 means the node itself. The line was put in capitals, so
    // the kludge is found in either case.
    if (line.find("\x01TOPT ") != std::string::npos &&
        line.find("\x01TOPT 0") == std::string::npos) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

std::optional<MessageFacts> FactsOf(const std::vector<uint8_t>& bytes) {
  // A file shorter than the header has no facts, yet it still counts as opened.
  if (bytes.size() < kMessageHeaderSize) return std::nullopt;
  MessageHeader header(ByteRecord(kMessageHeaderSize, bytes));
  MessageFacts facts;
  facts.to_name = header.Get(msg_field::kToUserName);
  facts.from_name = header.Get(msg_field::kFromUserName);
  facts.dest_net = header.Get(msg_field::kDestNet);
  facts.dest_node = header.Get(msg_field::kDestNode);
  facts.attribute = header.Get(msg_field::kAttribute);
  std::string_view text(reinterpret_cast<const char*>(bytes.data()) + kMessageHeaderSize,
                        bytes.size() - kMessageHeaderSize);
  facts.to_point = AddressedToPoint(text);
  return facts;
}

}  // namespace

MessageRead ReadMessageFacts(const OpenedDirectory& folder, const ListedFile& file,
                             int64_t listed_ns, NetmailHeaderCache& cache) {
  auto cached = cache.messages.find(file.name);
  // Absent facts are cached as well, so a file too short to be a message is not read again while
  // unchanged.
  if (cached != cache.messages.end() && cached->second.version.SameAs(file.version)) {
    return {true, cached->second.facts, false};
  }
  std::optional<FileHead> head =
      folder.ReadHead(file.name, kMessageHeaderSize + kKludgeTextBytes, Share::kDenyWrite);
  if (!head) {
    cache.messages.erase(file.name);
    return {};
  }
  MessageRead read{true, FactsOf(head->bytes), !head->closed};
  if (Settled(file.version, listed_ns)) {
    cache.messages[file.name] = CachedMessage{file.version, read.facts};
  } else {
    // An unsettled message is read again at the next scan; its older entry describes a version
    // that is gone.
    cache.messages.erase(file.name);
  }
  return read;
}

void KeepOnlyListed(NetmailHeaderCache& cache, const std::vector<ListedFile>& listed) {
  // The views point into listed, which must stay unchanged until the erase is done.
  std::unordered_set<std::string_view> names;
  for (const ListedFile& file : listed) names.insert(file.name);
  std::erase_if(cache.messages, [&](const auto& entry) { return !names.count(entry.first); });
}

}  // namespace zpm
