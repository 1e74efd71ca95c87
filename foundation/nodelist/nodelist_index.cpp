/*
 * Searches and walks two on-disk balanced trees, one keyed by address and one by sysop name, and
 * turns the data reference found there into a text line. SearchTree and NextInTree share a path of
 * page and item steps from the root, so a walk can go on from wherever a search ended. Both trees
 * read their pages through one cache and set the same current key and data reference, so the last
 * successful move in either tree decides what ReadEntryLine reads. Public operations other than
 * opening and closing do nothing useful until OpenNodelistIndex has set usable.
 */
#include "foundation/nodelist/nodelist_index.h"

#include <algorithm>
#include <array>
#include <limits>

#include "foundation/nodelist/nodelist_format.h"
#include "foundation/nodelist/nodelist_switch.h"
#include "platform/files/file_identity.h"

namespace zpm {
namespace {

// Both trees share one cache, where the owner number tells equal page numbers of the two files
// apart.
constexpr int kAddressOwner = 0;
constexpr int kNameOwner = 1;
constexpr size_t kMaxLineLength = 255;

void Fail(NodelistIndex& index, int status) {
  index.status = status;
  index.ok = false;
}

// Every operation on a usable index starts with a clean status.
bool Begin(NodelistIndex& index) {
  if (!index.usable) return false;
  index.status = nodelist_status::kOk;
  index.ok = true;
  return true;
}

IndexPageSource SourceOf(IndexTreeFile& tree) {
  return IndexPageSource{tree.owner, &tree.file, tree.page_size, tree.page_count};
}

// Takes an opened index file (error: why it could not be opened) and checks its
// header; the header page goes to *header.
bool OpenTreeFile(NodelistIndex& index, IndexTreeFile& tree, DosFile file, int error,
                  size_t key_length, int owner, ByteRecord* header) {
  tree = IndexTreeFile{};
  tree.owner = owner;
  tree.key_length = key_length;
  if (key_length > kMaxIndexKeyLength) {
    Fail(index, nodelist_status::kKeyTooLong);
    return false;
  }
  tree.file = std::move(file);
  if (!tree.file.is_open()) {
    Fail(index, error);
    return false;
  }
  tree.page_size = IndexPageSize(key_length);
  *header = ByteRecord(tree.page_size);
  int64_t got = tree.file.ReadAt(0, header->raw().data(), header->size());
  // A short read is accepted as long as it reaches the end of the two-byte page size field, the
  // last header field checked here.
  if (got < static_cast<int64_t>(kHeaderPageSizeOffset + 2)) {
    Fail(index, nodelist_status::kPageNotRead);
    return false;
  }
  // The page size follows from the key length: 741 bytes for 14-byte address keys, 1061 for
  // 24-byte name keys. A different value means the items would be read at wrong offsets.
  if (header->U16(kHeaderPageSizeOffset) != tree.page_size) {
    Fail(index, nodelist_status::kBadPageSize);
    return false;
  }
  tree.root = header->U32(kHeaderRootOffset);
  // The division drops an incomplete page at the end of the file, so page_count covers whole pages
  // only.
  int64_t pages = tree.file.Size() / static_cast<int64_t>(tree.page_size);
  tree.page_count =
      static_cast<uint32_t>(std::clamp<int64_t>(pages, 0, std::numeric_limits<uint32_t>::max()));
  return true;
}

// The page through the cache, or nullptr after marking the operation failed.
const ByteRecord* PageOf(NodelistIndex& index, IndexTreeFile& tree, uint32_t page) {
  int status = nodelist_status::kOk;
  const ByteRecord* bytes = index.cache.Page(SourceOf(tree), page, &status);
  if (bytes == nullptr) {
    Fail(index, status);
    // With the path gone, a later step starts again at the root instead of going on from a
    // position that could not be read.
    tree.path.clear();
  }
  return bytes;
}

// Reads a page that the path enters; a page entered twice or a path deeper than
// any sound tree means the file is damaged.
const ByteRecord* EnterPage(NodelistIndex& index, IndexTreeFile& tree, uint32_t page) {
  if (tree.path.size() >= kMaxIndexDepth || !tree.entered.insert(page).second) {
    Fail(index, nodelist_status::kPageNotRead);
    tree.path.clear();
    return nullptr;
  }
  return PageOf(index, tree, page);
}

// index.line is left as it was, so after a move it still belongs to an earlier entry until
// ReadEntryLine is called.
void MakeCurrent(NodelistIndex& index, const IndexPageView& view, size_t item) {
  index.key = view.Key(item);
  index.data_reference = view.Reference(item);
}

// Searches the tree for key. On a match the item becomes current; otherwise the
// path ends where the next step of the walk yields the first greater key.
bool SearchTree(NodelistIndex& index, IndexTreeFile& tree, std::string_view key) {
  key = key.substr(0, std::min(key.size(), tree.key_length));
  tree.path.clear();
  tree.entered.clear();
  uint32_t page = tree.root;
  while (page != 0) {
    const ByteRecord* bytes = EnterPage(index, tree, page);
    if (bytes == nullptr) return false;
    IndexPageView view(bytes->view(), tree.key_length);
    size_t left = 1;
    // Items count from 1, so right can drop to 0 without wrapping around; 0 then means that the
    // key sorts before the whole page.
    size_t right = view.Count();
    size_t i = 0;
    bool match = false;
    while (left <= right) {
      i = (left + right) / 2;
      int c = CompareIndexKeys(key, view.Key(i));
      if (c == 0) {
        match = true;
        break;
      }
      if (c < 0) {
        right = i - 1;
      } else {
        left = i + 1;
      }
    }
    if (match) right = i;
    // Without a match, right is the last item below the key. With keys 10, 20, 30 and a search for
    // 25, the halving tries 20, then 30, and ends with right = 2; the search goes on in the child
    // between 20 and 30. If there is none, the next step of the walk moves to item 3, which is 30.
    tree.path.push_back({page, right});
    if (match) {
      MakeCurrent(index, view, i);
      return true;
    }
    page = view.ChildAfter(right);
  }
  // The tree ended without a match. index.ok is still true here, which is how callers tell a
  // missing key from a page that could not be read.
  return false;
}

// Advances the path to the next item in key order and makes it current.
bool NextInTree(NodelistIndex& index, IndexTreeFile& tree) {
  uint32_t child = tree.root;
  if (tree.path.empty()) {
    tree.entered.clear();
  } else {
    // This page was entered earlier, so it is fetched with PageOf; EnterPage would take it for a
    // repeat and fail.
    const ByteRecord* top = PageOf(index, tree, tree.path.back().page);
    if (top == nullptr) return false;
    child = IndexPageView(top->view(), tree.key_length).ChildAfter(tree.path.back().item);
  }
  while (child != 0) {
    const ByteRecord* bytes = EnterPage(index, tree, child);
    if (bytes == nullptr) return false;
    // Item 0 stands before the first key, so the loop below raises it to 1 on the leftmost page
    // reached.
    tree.path.push_back({child, 0});
    child = IndexPageView(bytes->view(), tree.key_length).LeftChild();
  }
  // A page with items left gives the next one. A finished page is dropped, and its parent still
  // stands on the item whose right child was just walked, so raising that item by one gives the
  // next greater key.
  while (!tree.path.empty()) {
    const ByteRecord* bytes = PageOf(index, tree, tree.path.back().page);
    if (bytes == nullptr) return false;
    IndexPageView view(bytes->view(), tree.key_length);
    IndexPathStep& top = tree.path.back();
    if (top.item < view.Count()) {
      ++top.item;
      MakeCurrent(index, view, top.item);
      return true;
    }
    if (tree.path.size() == 1) break;
    tree.path.pop_back();
  }
  // At the end status stays kOk, unlike after a read failure. The empty path also means that
  // another call starts over with the first entry.
  tree.path.clear();
  index.ok = false;  // the walk is over
  return false;
}

// Reads at most 255 bytes from place, so a longer line is cut there; a closed file, a failed read
// or a place at the end gives an empty line.
std::string TextLine(DosFile& file, uint32_t place) {
  std::array<char, kMaxLineLength> buffer{};
  int64_t got = file.is_open() ? file.ReadAt(place, buffer.data(), buffer.size()) : -1;
  if (got <= 0) return {};
  std::string_view text(buffer.data(), static_cast<size_t>(got));
  // Nodelists written on Linux may end their lines with a line feed alone.
  return std::string(text.substr(0, text.find_first_of("\r\n")));
}

std::string PrivateNodeLine(DosFile& file, uint32_t place) {
  if (!file.is_open()) return {};
  ByteRecord record(kPrivateNodeRecordSize);
  // The product needs 64 bits: the highest place, 0xFFFFFF, times 178 is 2986344270, more than a
  // signed 32-bit value holds.
  int64_t offset = static_cast<int64_t>(place) * static_cast<int64_t>(kPrivateNodeRecordSize);
  if (file.ReadAt(offset, record.raw().data(), record.size()) !=
      static_cast<int64_t>(record.size())) {
    return {};
  }
  // The record stores the phone before location and sysop; the line is put together in nodelist
  // field order so that EntryField can treat it like a line from a text file.
  std::string line = record.Str(kPrivateNodeNameOffset, kPrivateNodeNameLength);
  line += ',' + record.Str(kPrivateNodeLocationOffset, kPrivateNodeTextLength);
  line += ',' + record.Str(kPrivateNodeSysopOffset, kPrivateNodeTextLength);
  line += ',' + record.Str(kPrivateNodePhoneOffset, kPrivateNodeTextLength);
  line += ',' + std::to_string(SpeedOfCode(record.U8(kPrivateNodeSpeedOffset)));
  line += ",PVT-NODE!";
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  return line;
}

// The address index, opened while it is held deny-write: a new index is put in place
// only while its writer holds the current one exclusively (NodelistSwitch), so the
// files that *held names stay the ones in place until *held is closed. A switch
// between the open and the lock is seen, and the index opened again.
DosFile OpenAddressIndex(const std::string& path, DosFile* held, int* error) {
  for (int attempt = 0; attempt < kSwitchAttempts; ++attempt) {
    *held = DosFile::Open(path, Access::kRead, Share::kDenyWrite, error);
    if (!held->is_open()) {
      // Only a sharing violation, which a writer holding the index causes, is worth another
      // attempt; other errors go back to the caller at once.
      if (*error != dos_error::kSharingViolation) return DosFile();
      continue;
    }
    DosFile current = DosFile::Open(path, Access::kRead, Share::kDenyNone, error);
    if (IsSameFile(*held, current)) return current;
  }
  held->Close();
  *error = dos_error::kSharingViolation;
  return DosFile();
}

}  // namespace

NodelistIndex OpenNodelistIndex(std::string_view directory) {
  NodelistIndex index;
  if (!index.cache.Allocate()) {
    Fail(index, nodelist_status::kNoCacheMemory);
    return index;
  }
  ByteRecord header;
  ByteRecord name_header;
  // Held until every file it names is open; the lookup keeps the second handle.
  DosFile held;
  int error = 0;
  DosFile addresses =
      OpenAddressIndex(NodelistFilePath(directory, kAddressIndexName), &held, &error);
  int name_error = 0;
  DosFile names = DosFile::Open(NodelistFilePath(directory, kNameIndexName), Access::kRead,
                                Share::kDenyNone, &name_error);
  // The address index is checked first, so its error is the one reported when both files fail.
  if (!OpenTreeFile(index, index.address_index, std::move(addresses), error, kAddressKeyLength,
                    kAddressOwner, &header) ||
      !OpenTreeFile(index, index.name_index, std::move(names), name_error, kNameKeyLength,
                    kNameOwner, &name_header)) {
    CloseNodelistIndex(index);
    return index;
  }
  // The extension comes from the file: it may only name a file in this directory.
  std::string extension = header.Str(kHeaderExtensionOffset, kExtensionLength);
  // Stands as the reported error when the extension is rejected and no open is tried.
  error = dos_error::kFileNotFound;
  if (IsPlainExtension(extension)) {
    std::string name = extension.empty() ? "NODELIST" : "NODELIST." + extension;
    index.nodelist =
        DosFile::Open(NodelistFilePath(directory, name), Access::kRead, Share::kDenyNone, &error);
  }
  if (!index.nodelist.is_open()) {
    Fail(index, error);
    // Closing does not touch index.status, so the caller still sees why the open failed.
    CloseNodelistIndex(index);
    return index;
  }
  // These files may be absent: no error is recorded, and entries that refer to a closed file just
  // read as an empty line.
  auto open_optional = [&](std::string_view name) {
    return DosFile::Open(NodelistFilePath(directory, name), Access::kRead, Share::kDenyNone);
  };
  index.private_nodes = open_optional("BLNODE.BLA");
  index.private_nets = open_optional("BLNET.PVT");
  index.point_list = open_optional("BLPOINT.PVT");
  index.usable = true;
  index.status = nodelist_status::kOk;
  index.ok = true;
  return index;
}

bool FindAddress(NodelistIndex& index, uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  return FindAddress(index, FidoAddress{zone, net, node, point});
}

bool FindAddress(NodelistIndex& index, const FidoAddress& address) {
  index.found = false;
  index.line.clear();
  if (!Begin(index)) return false;
  IndexTreeFile& tree = index.address_index;
  if (!SearchTree(index, tree, AddressKey(address))) {
    // After a miss the next greater entry becomes current, and NextEntry goes on from there:
    // looking for node 5 between nodes 4 and 6 returns false with node 6 current.
    if (!index.ok || !NextInTree(index, tree)) return false;
  }
  // Compares the address words only, so a stored key whose bytes after the first eight are not
  // zero, which sorts just after the search key, is still found by the step above.
  index.found = CurrentAddress(index) == address;
  return index.found;
}

bool NextEntry(NodelistIndex& index) {
  if (!Begin(index)) return false;
  return NextInTree(index, index.address_index);
}

FidoAddress CurrentAddress(const NodelistIndex& index) { return AddressOfKey(index.key); }

// Clearing the path is enough, since NextInTree also forgets the entered pages when it starts from
// an empty path. The current key stays until the next step.
void RestartEntries(NodelistIndex& index) { index.address_index.path.clear(); }

// The key is compared as given, apart from the cut to 24 bytes, so it should already have the form
// that SysopNameKey builds.
bool SeekName(NodelistIndex& index, std::string_view key) {
  if (!Begin(index)) return false;
  IndexTreeFile& tree = index.name_index;
  if (SearchTree(index, tree, key)) return true;
  return index.ok && NextInTree(index, tree);
}

// This replaces the key that CurrentAddress decodes, so an address needed later must be taken
// before stepping through names.
bool NextName(NodelistIndex& index) {
  if (!Begin(index)) return false;
  return NextInTree(index, index.name_index);
}

void ReadEntryLine(NodelistIndex& index) {
  index.line.clear();
  if (!index.usable) return;
  uint32_t place = DataPlace(index.data_reference);
  switch (DataSelector(index.data_reference)) {
    case kSelectorNodelist: index.line = TextLine(index.nodelist, place); break;
    case kSelectorPrivateNode: index.line = PrivateNodeLine(index.private_nodes, place); break;
    case kSelectorPrivateNet: index.line = TextLine(index.private_nets, place); break;
    case kSelectorPointList: index.line = TextLine(index.point_list, place); break;
    default: break;
  }
}

std::string EntryField(const NodelistIndex& index, int n) {
  if (n < 1 || index.line.empty()) return {};
  size_t start = 0;
  for (int field = 1; field < n; ++field) {
    size_t comma = index.line.find(',', start);
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
  // In "Sys_One,Town,Joe" field 2 starts at 8 and the next comma is at 12, which gives "Town". For
  // the last field find returns npos, and the oversized count makes substr take the rest.
  std::string text = index.line.substr(start, index.line.find(',', start) - start);
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

// Key, data reference and line survive closing, so EntryField still works on a line read before.
void CloseNodelistIndex(NodelistIndex& index) {
  for (IndexTreeFile* tree : {&index.address_index, &index.name_index}) {
    index.cache.Forget(tree->owner);
    tree->file.Close();
    tree->path.clear();
    tree->entered.clear();
  }
  index.nodelist.Close();
  index.private_nodes.Close();
  index.private_nets.Close();
  index.point_list.Close();
  index.usable = false;
  index.found = false;
}

std::string IndexedNodelistExtension(std::string_view directory) {
  // Reads 260 bytes at most: the 256 before the extension, its length byte and three characters.
  std::optional<std::vector<uint8_t>> head = ReadFileBytes(
      NodelistFilePath(directory, "NODELIST.BLX"), kHeaderExtensionOffset + 1 + kExtensionLength);
  if (!head) return {};
  std::string extension =
      ByteRecord(head->size(), *head).Str(kHeaderExtensionOffset, kExtensionLength);
  return IsPlainExtension(extension) ? extension : std::string();
}

}  // namespace zpm
