/*
 * Converts between the raw bytes of a nodelist manager file and its fixed-size entries, reading
 * with other programs still allowed to write and saving by replacing the whole file.
 */
#include "foundation/records/nodelist_list.h"

#include <optional>

#include "platform/files/dos_file.h"

namespace zpm {

std::vector<NodelistListEntry> SplitNodelistListEntries(std::span<const uint8_t> bytes) {
  std::vector<NodelistListEntry> entries;
  // The test is on the entry's end, so a partial one is never read: 50 bytes give entries at 0 and
  // 21, and the last 8 are dropped.
  for (size_t at = 0; at + kNodelistEntrySize <= bytes.size(); at += kNodelistEntrySize) {
    entries.emplace_back(ByteRecord(kNodelistEntrySize, bytes.subspan(at, kNodelistEntrySize)));
  }
  return entries;
}

std::vector<NodelistListEntry> ReadNodelistFile(const std::string& dos_name) {
  std::optional<std::vector<uint8_t>> bytes =
      ReadFileBytes(dos_name, kMaxNodelistFileSize, Share::kDenyNone);
  // Callers can't tell a failed read from an empty file.
  if (!bytes) return {};
  return SplitNodelistListEntries(*bytes);
}

NodelistListEntry DefaultNodelistListEntry() {
  NodelistListEntry entry;
  entry.Set(nodelist_field::kNodelistName, "NODELIST");
  entry.Set(nodelist_field::kNodediffName, "NODEDIFF");
  return entry;
}

bool WriteNodelistFile(const std::string& dos_name, const std::vector<NodelistListEntry>& entries,
                       int* error) {
  std::vector<uint8_t> data;
  for (const NodelistListEntry& e : entries) {
    data.insert(data.end(), e.raw().begin(), e.raw().end());
  }
  return ReplaceFileAtomically(dos_name, data, error);
}

}  // namespace zpm
