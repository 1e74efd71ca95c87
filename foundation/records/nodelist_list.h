// NODELIST.MGR: the base names under which new nodelists and their difference files
// arrive, a plain sequence of 21-byte entries that the setup program writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/records/field_record.h"

namespace zpm {

inline constexpr size_t kNodelistEntrySize = 21;
// The manager reads at most 250 entries.
inline constexpr size_t kMaxNodelistFileSize = 250 * kNodelistEntrySize;

namespace nodelist_field {
constexpr ByteField kDeletionMark{0};  // 1 while the setup program removes the entry
constexpr StringField kNodelistName{1, 8};
constexpr StringField kNodediffName{10, 8};
constexpr WordField kReserved{19};  // no meaning in this system
}  // namespace nodelist_field

class NodelistListEntry : public FieldRecord {
 public:
  NodelistListEntry() : FieldRecord(kNodelistEntrySize) {}
  explicit NodelistListEntry(ByteRecord bytes) : FieldRecord(std::move(bytes)) {}
};

// The entries held in bytes; a shorter tail is ignored.
std::vector<NodelistListEntry> SplitNodelistListEntries(std::span<const uint8_t> bytes);

// The entries of a NODELIST.MGR, from its first kMaxNodelistFileSize bytes. A
// missing or unreadable file has no entries.
std::vector<NodelistListEntry> ReadNodelistFile(const std::string& dos_name);

// The entry the setup program keeps first: "NODELIST" and "NODEDIFF".
NodelistListEntry DefaultNodelistListEntry();

// Replaces the whole file atomically with entries.
bool WriteNodelistFile(const std::string& dos_name, const std::vector<NodelistListEntry>& entries,
                       int* error = nullptr);

}  // namespace zpm
