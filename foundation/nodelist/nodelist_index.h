// The nodelist lookup: finds a FidoNet address in the mailer's compiled nodelist
// (NODELIST.BLX and its data files), walks every entry in address order, and reads
// an entry's line and fields. The files are only read, never written.
//
// Typical use: OpenNodelistIndex; FindAddress; when found ReadEntryLine and
// EntryField; CloseNodelistIndex. A walk: open, then NextEntry until it returns
// false, using CurrentAddress for each entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/nodelist/nodelist_page_cache.h"
#include "foundation/text/fido_address.h"
#include "platform/files/dos_file.h"

namespace zpm {

// One step of the way from the root to the current item.
struct IndexPathStep {
  uint32_t page = 0;
  size_t item = 0;  // 0: before the page's first item
};

// One open balanced-tree index file.
struct IndexTreeFile {
  int owner = -1;  // its pages' owner in the cache
  DosFile file;
  size_t key_length = 0;
  size_t page_size = 0;
  uint32_t page_count = 0;  // whole pages in the file
  uint32_t root = 0;        // 0: the tree is empty
  std::vector<IndexPathStep> path;
  // Pages entered since the path was last started: in a sound tree no page is
  // entered twice, so a repeat means a damaged file and ends the operation.
  std::unordered_set<uint32_t> entered;
};

struct NodelistIndex {
  bool usable = false;                // false after a failed open: every lookup fails
  int status = nodelist_status::kOk;  // of the last operation (see nodelist_status)
  bool ok = false;
  IndexTreeFile address_index;  // NODELIST.BLX
  IndexTreeFile name_index;     // USERLIST.BLX
  DosFile nodelist;             // NODELIST.<ext>
  DosFile private_nodes;        // BLNODE.BLA
  DosFile private_nets;         // BLNET.PVT
  DosFile point_list;           // BLPOINT.PVT
  NodelistPageCache cache;
  std::string key;              // current key
  uint32_t data_reference = 0;  // current data reference
  std::string line;             // current entry line
  bool found = false;
};

// Deeper than any sound index gets; a longer path means a damaged file.
inline constexpr size_t kMaxIndexDepth = 64;

// Opens the index in the nodelist directory (with or without a trailing separator).
NodelistIndex OpenNodelistIndex(std::string_view directory);
// Found only when the index holds exactly this address; the entry becomes current.
bool FindAddress(NodelistIndex& index, uint16_t zone, uint16_t net, uint16_t node, uint16_t point);
bool FindAddress(NodelistIndex& index, const FidoAddress& address);
// The next entry in address order (after opening: the first); false at the end.
bool NextEntry(NodelistIndex& index);
// The address of the current entry.
FidoAddress CurrentAddress(const NodelistIndex& index);
// Starts the walk over: the next NextEntry gives the first entry.
void RestartEntries(NodelistIndex& index);
// The name index (USERLIST.BLX): the first key not less than key becomes current
// (index.key, index.data_reference); false when there is none. NextName steps on.
bool SeekName(NodelistIndex& index, std::string_view key);
bool NextName(NodelistIndex& index);
// Reads the line of the current entry into index.line (empty when it cannot be read).
void ReadEntryLine(NodelistIndex& index);
// Field n (1 = system name, 2 location, 3 sysop, 4 phone, 5 speed) of the current
// line with "_" shown as a blank; empty when the line has fewer fields.
std::string EntryField(const NodelistIndex& index, int n);
void CloseNodelistIndex(NodelistIndex& index);

// The extension of the raw nodelist that the directory's NODELIST.BLX is built
// from ("123"); empty when there is no index or it names no plain extension.
std::string IndexedNodelistExtension(std::string_view directory);

}  // namespace zpm
