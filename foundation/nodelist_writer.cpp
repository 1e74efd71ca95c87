/*
 * Compiles nodelist entries into data files and two tree indexes in memory, then writes them out.
 * Compile checks each entry, appends it to the data file of its source and gives its address key
 * and its name key the same reference to that place. TreeBuilder turns each sorted key list into
 * pages. Writing starts only when both trees are built, so a rejected entry leaves the directory
 * untouched.
 */
#include "foundation/nodelist_writer.h"

#include <algorithm>
#include <vector>

#include "foundation/nodelist_format.h"
#include "platform/bytes.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"

namespace zpm {
namespace {

constexpr size_t kNameKeyNameLength = 16;  // USERLIST.BLX: name, then the address

struct TreeItem {
  std::string key;
  uint32_t reference = 0;
  size_t entry = 0;  // 1-based, for messages
};

// Builds a balanced tree bottom-up from sorted items: every leaf at the same depth,
// every page between half full and full (only a lone root may hold fewer).
class TreeBuilder {
 public:
  TreeBuilder(size_t key_length, size_t fan_out)
      : key_length_(key_length), fan_out_(fan_out), page_size_(IndexPageSize(key_length)) {}

  // Page 0 is the header, so the tree pages are numbered from 1 and the child number 0 that leaves
  // carry never names a tree page. The root is built first and becomes page 1. An empty list still
  // gets a root, a leaf with count 0.
  std::vector<uint8_t> Build(const std::vector<TreeItem>& items, std::string_view extension) {
    pages_.assign(1, ByteRecord(page_size_));
    // Picks the lowest tree that fits: with a fan_out of 32, height 1 holds 32 items and height 2
    // holds 33 * 33 - 1 = 1088.
    int height = 1;
    while (Capacity(height) < items.size()) ++height;
    uint32_t root = BuildPage(items, height);
    ByteRecord& header = pages_[0];
    header.SetU32(kHeaderRootOffset, root);
    header.SetU16(kHeaderPageSizeOffset, static_cast<uint16_t>(page_size_));
    if (!extension.empty()) header.SetStr(kHeaderExtensionOffset, kExtensionLength, extension);
    std::vector<uint8_t> bytes;
    bytes.reserve(pages_.size() * page_size_);
    for (const ByteRecord& page : pages_) {
      bytes.insert(bytes.end(), page.raw().begin(), page.raw().end());
    }
    return bytes;
  }

 private:
  // Keys a tree of this height holds at most.
  uint64_t Capacity(int height) const {
    uint64_t capacity = 1;
    // The product stops growing once it reaches 2^40, which keeps it far from overflow.
    for (int i = 0; i < height && capacity < (uint64_t{1} << 40); ++i) capacity *= fan_out_ + 1;
    return capacity - 1;
  }

  // Writes one page with its whole subtree and returns the page's number. The number is taken
  // before the children are built, so a parent comes before its children in the file. The items
  // must be sorted and no more than Capacity(height).
  uint32_t BuildPage(std::span<const TreeItem> items, int height) {
    auto number = static_cast<uint32_t>(pages_.size());
    pages_.emplace_back(page_size_);
    if (height == 1) {
      IndexPageView view(pages_[number].view(), key_length_);
      view.SetCount(static_cast<uint8_t>(items.size()));
      for (size_t i = 0; i < items.size(); ++i) {
        view.SetItem(i + 1, items[i].reference, 0, items[i].key);
      }
      return number;
    }
    uint64_t below = Capacity(height - 1);
    // Each child holds up to below items and one separator stands between two children, so n
    // children take n * (below + 1) - 1 items; the division rounds up to the fewest that suffice.
    // With fan_out 2, height 2 and 5 items, below is 2 and 8 / 3 gives 2 children; one item is the
    // separator and the other 4 are shared out, 2 to each child.
    size_t children = std::max<size_t>(2, (items.size() + 1 + below) / (below + 1));
    size_t in_children = items.size() - (children - 1);
    // The first children take the remainder, one item each, so their sizes differ by at most one:
    // 7 items over 3 children give 3, 2 and 2.
    auto share = [&](size_t c) {
      return in_children / children + (c < in_children % children ? 1 : 0);
    };
    // This is both the size of the first child and the index of the first separator. From there
    // the list alternates: one separator, then the child with the keys that follow it.
    size_t position = share(0);
    uint32_t left_child = BuildPage(items.first(position), height - 1);
    std::vector<std::pair<const TreeItem*, uint32_t>> separators;
    for (size_t c = 1; c < children; ++c) {
      const TreeItem* separator = &items[position++];
      separators.emplace_back(separator, BuildPage(items.subspan(position, share(c)), height - 1));
      position += share(c);
    }
    // The children were appended after this page, so its view is taken only now.
    IndexPageView view(pages_[number].view(), key_length_);
    // At most fan_out separators, which WriteNodelistIndex limits to 32, so the cast loses
    // nothing.
    view.SetCount(static_cast<uint8_t>(separators.size()));
    view.SetLeftChild(left_child);
    for (size_t i = 0; i < separators.size(); ++i) {
      view.SetItem(i + 1, separators[i].first->reference, separators[i].second,
                   separators[i].first->key);
    }
    return number;
  }

  size_t key_length_;
  size_t fan_out_;
  size_t page_size_;
  std::vector<ByteRecord> pages_;
};

std::string EntryName(size_t entry) { return "Entry " + std::to_string(entry); }

bool HasLineBreak(std::string_view text) {
  // \x1a is the DOS end-of-file character; a reader that honours it would stop there and miss the
  // lines that follow.
  return text.find_first_of("\r\n\x1a") != std::string_view::npos;
}

// A field of a nodelist line may hold neither a comma nor a line break.
std::string CheckFields(const NodelistEntry& entry, size_t number) {
  const std::string* fields[] = {&entry.keyword, &entry.system_name, &entry.location,
                                 &entry.sysop, &entry.phone};
  for (const std::string* field : fields) {
    if (field->find(',') != std::string::npos || HasLineBreak(*field)) {
      return EntryName(number) + ": a field holds a comma or a line break";
    }
  }
  // The flags come last on the line and are a comma list themselves, so commas are allowed here.
  if (HasLineBreak(entry.flags)) return EntryName(number) + ": the flags hold a line break";
  // Only private nodes have length limits, because their record has fields of a fixed width while
  // text lines grow as needed.
  if (entry.source == NodelistSource::kPrivateNode &&
      (entry.system_name.size() > kPrivateNodeNameLength ||
       entry.location.size() > kPrivateNodeTextLength ||
       entry.sysop.size() > kPrivateNodeTextLength ||
       entry.phone.size() > kPrivateNodeTextLength)) {
    return EntryName(number) + ": a text is too long for a private node record";
  }
  return {};
}

std::string Underscored(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

// The number field: the point, the zone of a Zone line, the net of a Region or Host
// line, the node otherwise.
uint16_t LineNumber(const NodelistEntry& entry) {
  // Tested first, so a point's line carries the point number whatever its keyword. For an entry
  // that is no point, a Host in zone 2 and net 280 gives 280.
  if (entry.address.point != 0) return entry.address.point;
  if (EqualsIgnoringCase(entry.keyword, "Zone")) return entry.address.zone;
  if (EqualsIgnoringCase(entry.keyword, "Region") || EqualsIgnoringCase(entry.keyword, "Host")) {
    return entry.address.net;
  }
  return entry.address.node;
}

// Appends the entry's line; the result is the offset of its system name.
size_t AppendLine(std::string& file, const NodelistEntry& entry) {
  file += entry.keyword + ',' + std::to_string(LineNumber(entry)) + ',';
  // A line that opens the file with "Hub,100," gives 8 here.
  size_t place = file.size();
  file += Underscored(entry.system_name) + ',' + Underscored(entry.location) + ',' +
          Underscored(entry.sysop) + ',' + Underscored(entry.phone) + ',' +
          std::to_string(entry.speed);
  if (!entry.flags.empty()) file += ',' + entry.flags;
  file += "\r\n";
  return place;
}

void AppendPrivateNode(std::vector<uint8_t>& file, const NodelistEntry& entry) {
  // CheckFields has already limited the four texts, so each fits its field. The keyword and the
  // flags are not stored in this record.
  ByteRecord record(kPrivateNodeRecordSize);
  record.SetU16(0, entry.address.zone);
  record.SetU16(2, entry.address.net);
  record.SetU16(4, entry.address.node);
  record.SetU16(6, entry.address.point);
  record.SetU8(kPrivateNodeSpeedOffset, CodeOfSpeed(entry.speed));
  record.SetStr(kPrivateNodeNameOffset, kPrivateNodeNameLength, entry.system_name);
  record.SetStr(kPrivateNodePhoneOffset, kPrivateNodeTextLength, entry.phone);
  record.SetStr(kPrivateNodeLocationOffset, kPrivateNodeTextLength, entry.location);
  record.SetStr(kPrivateNodeSysopOffset, kPrivateNodeTextLength, entry.sysop);
  file.insert(file.end(), record.raw().begin(), record.raw().end());
}

std::string NameKey(const NodelistEntry& entry) {
  std::string name = UpperAscii(entry.sysop).substr(0, kNameKeyNameLength);
  // Padded to a fixed width, so that the address part starts at the same offset in every key. It
  // tells apart entries whose names agree in the first 16 characters.
  name.resize(kNameKeyNameLength, ' ');
  return name + AddressKey(entry.address).substr(0, kAddressKeyCompared);
}

// Everything the compile produces, before anything is written.
struct CompiledNodelist {
  std::string nodelist;
  std::string private_nets;
  std::string point_list;
  std::vector<uint8_t> private_nodes;
  std::vector<TreeItem> by_address;
  std::vector<TreeItem> by_name;
};

// Returns an empty string on success, else the text of the first problem found; out may then be
// partly filled.
std::string Compile(std::span<const NodelistEntry> entries, CompiledNodelist& out) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const NodelistEntry& entry = entries[i];
    if (std::string problem = CheckFields(entry, i + 1); !problem.empty()) return problem;
    uint8_t selector = kSelectorNodelist;
    size_t place = 0;
    switch (entry.source) {
      case NodelistSource::kNodelist:
        place = AppendLine(out.nodelist, entry);
        break;
      case NodelistSource::kPrivateNode:
        selector = kSelectorPrivateNode;
        // A record number, not a byte offset as for the text files: after two records it is 2.
        place = out.private_nodes.size() / kPrivateNodeRecordSize;
        AppendPrivateNode(out.private_nodes, entry);
        break;
      case NodelistSource::kPrivateNet:
        selector = kSelectorPrivateNet;
        place = AppendLine(out.private_nets, entry);
        break;
      case NodelistSource::kPointList:
        selector = kSelectorPointList;
        place = AppendLine(out.point_list, entry);
        break;
    }
    // The reference packs the selector and the place together, so the place has an upper limit.
    // What counts is where an entry starts, not where it ends.
    if (place > kMaxDataPlace) return EntryName(i + 1) + ": the data file grows above 16 MB";
    uint32_t reference = DataReference(selector, static_cast<uint32_t>(place));
    out.by_address.push_back({AddressKey(entry.address), reference, i + 1});
    out.by_name.push_back({NameKey(entry), reference, i + 1});
  }
  for (std::vector<TreeItem>* items : {&out.by_address, &out.by_name}) {
    // A stable sort keeps entries with equal keys in the order given, so the later of two entries
    // is the one reported below as the repeat.
    std::stable_sort(items->begin(), items->end(), [](const TreeItem& a, const TreeItem& b) {
      return CompareIndexKeys(a.key, b.key) < 0;
    });
  }
  auto same = [](const TreeItem& a, const TreeItem& b) { return a.key == b.key; };
  // Only addresses have to be unique; the name keys are not checked.
  auto repeat = std::adjacent_find(out.by_address.begin(), out.by_address.end(), same);
  if (repeat != out.by_address.end()) {
    return EntryName((repeat + 1)->entry) + " repeats the address of entry " +
           std::to_string(repeat->entry);
  }
  return {};
}

std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool WriteFile(std::string_view directory, std::string_view name, std::span<const uint8_t> data,
               std::string* error) {
  std::string path = NodelistFilePath(directory, name);
  int code = 0;
  if (ReplaceFileAtomically(path, data, &code)) return true;
  if (error != nullptr) {
    *error = "Unable to write '" + UpperAscii(path) + "' (error " + std::to_string(code) + ")";
  }
  return false;
}

}  // namespace

bool WriteNodelistIndex(std::string_view directory, std::span<const NodelistEntry> entries,
                        const NodelistWriteOptions& options, std::string* error) {
  auto fail = [&](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
  };
  if (options.extension.empty() || !IsPlainExtension(options.extension)) {
    return fail("Nodelist extension '" + options.extension + "' is not valid");
  }
  // NodelistPageCache refuses a page whose count is above kMaxIndexItems, so a fuller page could
  // be written but not looked up.
  if (options.items_per_page < 2 || options.items_per_page > kMaxIndexItems) {
    return fail("Items per index page must be 2..32");
  }
  CompiledNodelist compiled;
  if (std::string problem = Compile(entries, compiled); !problem.empty()) return fail(problem);

  std::vector<uint8_t> address_index = TreeBuilder(kAddressKeyLength, options.items_per_page)
                                           .Build(compiled.by_address, options.extension);
  std::vector<uint8_t> name_index =
      TreeBuilder(kNameKeyLength, options.items_per_page).Build(compiled.by_name, "");

  // Data files first and NODELIST.BLX last, so the new index never points into old data.
  if (!WriteFile(directory, "NODELIST." + options.extension, BytesOf(compiled.nodelist), error) ||
      !WriteFile(directory, "BLNODE.BLA", compiled.private_nodes, error)) {
    return false;
  }
  // The private net and point lists are skipped when they have no entries, while the two files
  // above are written even when empty.
  if (!compiled.private_nets.empty() &&
      !WriteFile(directory, "BLNET.PVT", BytesOf(compiled.private_nets), error)) {
    return false;
  }
  if (!compiled.point_list.empty() &&
      !WriteFile(directory, "BLPOINT.PVT", BytesOf(compiled.point_list), error)) {
    return false;
  }
  // The && stops at the first failure, so NODELIST.BLX is not replaced when the name index could
  // not be written.
  return WriteFile(directory, "USERLIST.BLX", name_index, error) &&
         WriteFile(directory, "NODELIST.BLX", address_index, error);
}

}  // namespace zpm
