#include "setup/nodelist/nodelist_file.h"

#include <vector>

#include "platform/files/dos_file.h"
#include "setup/editors/record_file_open.h"
#include "setup/editors/record_file_pack.h"

namespace zpm {

namespace {
namespace nf = nodelist_field;

// number must be at least 1, since 0 would wrap round in number - 1; entry 3 starts after two
// entries. A short write counts as failure.
bool WriteAt(DosFile& file, size_t number, const NodelistListEntry& entry) {
  int64_t offset = static_cast<int64_t>((number - 1) * kNodelistEntrySize);
  return file.WriteAt(offset, entry.raw().data(), kNodelistEntrySize) ==
         static_cast<int64_t>(kNodelistEntrySize);
}
}  // namespace

NodelistListEntry DefaultNodelistEntry() {
  NodelistListEntry entry;
  entry.Set(nf::kNodelistName, "NODELIST");
  entry.Set(nf::kNodediffName, "NODEDIFF");
  return entry;
}

void FixFirstNodelistEntry(const std::string& file_name) {
  DosFile file = OpenRecordFileForUpdate(file_name, false);
  if (file.is_open()) WriteAt(file, 1, DefaultNodelistEntry());
}

std::vector<NodelistListEntry> ReadNodelistEntries(const std::string& file_name) {
  std::vector<NodelistListEntry> entries = ReadNodelistFile(file_name);
  if (entries.empty()) entries.push_back(DefaultNodelistEntry());
  // Replaced in memory only, so callers see the default pair whatever the file holds.
  entries.front() = DefaultNodelistEntry();
  return entries;
}

bool WriteNodelistEntry(const std::string& file_name, size_t number,
                        const NodelistListEntry& entry) {
  DosFile file = OpenRecordFileForUpdate(file_name, true);
  if (!file.is_open() || number == 0) return false;
  if (file.Size() >= static_cast<int64_t>(kNodelistEntrySize)) return WriteAt(file, number, entry);
  // A new file gets the default entry in front, in the same single write.
  std::vector<uint8_t> bytes = number == 1 ? std::vector<uint8_t>() : DefaultNodelistEntry().raw();
  // Fills the places between with zeros: for number 4 the default entry is followed by two empty
  // ones, for number 2 by none.
  bytes.resize((number - 1) * kNodelistEntrySize, 0);
  bytes.insert(bytes.end(), entry.raw().begin(), entry.raw().end());
  return file.WriteAt(0, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
}

bool DeleteNodelistEntry(const std::string& file_name, size_t number) {
  if (number < 2) return false;
  // Read without the default added, so number is checked against the entries really in the file.
  std::vector<NodelistListEntry> entries = ReadNodelistFile(file_name);
  if (number > entries.size()) return false;
  NodelistListEntry entry = entries[number - 1];
  entry.Set(nf::kDeletionMark, 1);
  {
    // The block ends the handle's life before PackRecordFile gets the file by its name.
    DosFile file = OpenRecordFileForUpdate(file_name, false);
    if (!file.is_open() || !WriteAt(file, number, entry)) return false;
  }
  return PackRecordFile(file_name, kNodelistEntrySize);
}

}  // namespace zpm
