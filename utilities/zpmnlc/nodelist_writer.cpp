#include "utilities/zpmnlc/nodelist_writer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/nodelist/nodelist_format.h"
#include "foundation/nodelist/nodelist_switch.h"
#include "platform/base/bytes.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "utilities/zpmnlc/side_by_side.h"

namespace zpm {
namespace {

// Builds a balanced tree bottom-up from sorted items: every leaf at the same depth,
// every page between half full and full (only a lone root may hold fewer). The
// pages lie in one buffer, page n at n times the page size. put(view, slot, item,
// right child) writes one item into a page slot.
template <typename PutItem>
class TreeBuilder {
 public:
  TreeBuilder(size_t key_length, size_t fan_out, PutItem put)
      : key_length_(key_length),
        fan_out_(fan_out),
        page_size_(IndexPageSize(key_length)),
        put_(std::move(put)) {}

  std::vector<uint8_t> Build(size_t count, std::string_view extension) {
    pages_ = ByteRecord(page_size_);
    pages_.raw().reserve(page_size_ * (2 + 2 * count / std::max<size_t>(1, fan_out_ / 2)));
    int height = 1;
    while (Capacity(height) < count) ++height;
    uint32_t root = BuildPage(0, count, height);
    ByteView header = Page(0);
    header.SetU32(kHeaderRootOffset, root);
    header.SetU16(kHeaderPageSizeOffset, static_cast<uint16_t>(page_size_));
    if (!extension.empty()) header.SetStr(kHeaderExtensionOffset, kExtensionLength, extension);
    return std::move(pages_.raw());
  }

 private:
  // Keys a tree of this height holds at most.
  uint64_t Capacity(int height) const {
    uint64_t capacity = 1;
    for (int i = 0; i < height && capacity < (uint64_t{1} << 40); ++i) capacity *= fan_out_ + 1;
    return capacity - 1;
  }

  ByteView Page(uint32_t number) { return pages_.view().Sub(number * page_size_, page_size_); }

  // The page for items [first, first + count); the result is its number.
  uint32_t BuildPage(size_t first, size_t count, int height) {
    auto number = static_cast<uint32_t>(pages_.size() / page_size_);
    pages_.raw().resize(pages_.size() + page_size_);
    if (height == 1) {
      IndexPageView view(Page(number), key_length_);
      view.SetCount(static_cast<uint8_t>(count));
      for (size_t i = 0; i < count; ++i) put_(view, i + 1, first + i, 0);
      return number;
    }
    uint64_t below = Capacity(height - 1);
    size_t children = std::max<size_t>(2, (count + 1 + below) / (below + 1));
    size_t in_children = count - (children - 1);
    auto share = [&](size_t c) {
      return in_children / children + (c < in_children % children ? 1 : 0);
    };
    size_t position = first + share(0);
    uint32_t left_child = BuildPage(first, share(0), height - 1);
    std::vector<std::pair<size_t, uint32_t>> separators;
    for (size_t c = 1; c < children; ++c) {
      size_t separator = position++;
      separators.emplace_back(separator, BuildPage(position, share(c), height - 1));
      position += share(c);
    }
    // The children were appended after this page, so its view is taken only now.
    IndexPageView view(Page(number), key_length_);
    view.SetCount(static_cast<uint8_t>(separators.size()));
    view.SetLeftChild(left_child);
    for (size_t i = 0; i < separators.size(); ++i) {
      put_(view, i + 1, separators[i].first, separators[i].second);
    }
    return number;
  }

  size_t key_length_;
  size_t fan_out_;
  size_t page_size_;
  PutItem put_;
  ByteRecord pages_;
};

uint64_t PackedAddress(const FidoAddress& a) {
  return (uint64_t{a.zone} << 48) | (uint64_t{a.net} << 32) | (uint64_t{a.node} << 16) | a.point;
}

FidoAddress UnpackedAddress(uint64_t key) {
  return FidoAddress{static_cast<uint16_t>(key >> 48), static_cast<uint16_t>(key >> 32),
                     static_cast<uint16_t>(key >> 16), static_cast<uint16_t>(key)};
}

// SysopNameKeyChar for eight characters at once, as this runs for every character of
// a nodelist: "_" becomes a blank and a..z upper case in each byte; other bytes, those
// above 7Fh too, stay as they are.
uint64_t NameKeyWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  uint64_t low = word & ~kHigh;
  // Each sum stays within its byte; its top bit tells whether the byte passed the mark.
  uint64_t from_a = low + kOnes * (0x80 - 'a');
  uint64_t past_z = low + kOnes * (0x80 - 'z' - 1);
  uint64_t lower = from_a & ~past_z & ~word & kHigh;
  word ^= lower >> 2;  // the 20h bit
  uint64_t diff = word ^ (kOnes * '_');
  uint64_t underscore = ~(((diff & ~kHigh) + ~kHigh) | diff | ~kHigh);  // bytes equal to '_'
  return word ^ ((underscore >> 7) * ('_' ^ ' '));
}

std::string EntryName(size_t entry) { return "Entry " + std::to_string(entry); }

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n\x1a") != std::string_view::npos;
}

// A field of a nodelist line may hold neither a comma nor a line break.
std::string CheckFields(const NodelistEntry& entry, size_t number) {
  const std::string* fields[] = {&entry.keyword, &entry.system_name, &entry.location, &entry.sysop,
                                 &entry.phone};
  for (const std::string* field : fields) {
    if (field->find(',') != std::string::npos || HasLineBreak(*field)) {
      return EntryName(number) + ": a field holds a comma or a line break";
    }
  }
  if (HasLineBreak(entry.flags)) return EntryName(number) + ": the flags hold a line break";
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
  if (entry.address.point != 0) return entry.address.point;
  if (EqualsIgnoringCase(entry.keyword, "Zone")) return entry.address.zone;
  if (EqualsIgnoringCase(entry.keyword, "Region") || EqualsIgnoringCase(entry.keyword, "Host")) {
    return entry.address.net;
  }
  return entry.address.node;
}

// Appends the entry's line; the result is the offset of its system name.
size_t AppendLine(std::string& file, const NodelistEntry& entry) {
  size_t place = file.size() + entry.keyword.size() + 2 + std::to_string(LineNumber(entry)).size();
  file += NodelistLine(entry);
  return place;
}

void AppendPrivateNode(std::vector<uint8_t>& file, const NodelistEntry& entry) {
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

// Everything the compile produces, before anything is written.
struct CompiledNodelist {
  std::string nodelist;
  std::string private_nets;
  std::string point_list;
  std::vector<uint8_t> private_nodes;
  NodelistIndexBuilder index;
};

std::string Compile(std::span<const NodelistEntry> entries, CompiledNodelist& out) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const NodelistEntry& entry = entries[i];
    if (std::string problem = CheckFields(entry, i + 1); !problem.empty()) return problem;
    uint8_t selector = kSelectorNodelist;
    size_t place = 0;
    switch (entry.source) {
      case NodelistSource::kNodelist: place = AppendLine(out.nodelist, entry); break;
      case NodelistSource::kPrivateNode:
        selector = kSelectorPrivateNode;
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
    if (place > kMaxDataPlace) return EntryName(i + 1) + ": the data file grows above 16 MB";
    uint32_t reference = DataReference(selector, static_cast<uint32_t>(place));
    out.index.AddAddress(entry.address, reference, static_cast<uint32_t>(i + 1));
    out.index.AddName(entry.sysop, reference);
  }
  std::vector<NodelistIndexBuilder::Repeat> repeats = out.index.Finish();
  if (!repeats.empty()) {
    return EntryName(repeats.front().dropped) + " repeats the address of entry " +
           std::to_string(repeats.front().kept);
  }
  return {};
}

std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string NodelistLine(const NodelistEntry& entry) {
  std::string line = entry.keyword + ',' + std::to_string(LineNumber(entry)) + ',' +
                     Underscored(entry.system_name) + ',' + Underscored(entry.location) + ',' +
                     Underscored(entry.sysop) + ',' + Underscored(entry.phone) + ',' +
                     std::to_string(entry.speed);
  if (!entry.flags.empty()) line += ',' + entry.flags;
  return line + "\r\n";
}

void NodelistIndexBuilder::Reserve(size_t entries) {
  addresses_.reserve(entries);
  names_.reserve(entries);
}

void NodelistIndexBuilder::AddAddress(const FidoAddress& address, uint32_t reference,
                                      uint32_t number) {
  addresses_.push_back({PackedAddress(address), reference, number});
}

void NodelistIndexBuilder::AddName(std::string_view sysop, uint32_t reference) {
  size_t length = std::min(sysop.size(), kNameKeyLength);
  std::string_view key = sysop.substr(0, length);
  if (key.find_first_not_of(" _") == std::string_view::npos) return;
  char padded[kNameKeyLength] = {};
  std::copy(key.begin(), key.end(), padded);
  NameItem item;
  for (size_t w = 0; w < 3; ++w) {
    uint64_t word = 0;
    for (size_t c = 0; c < 8; ++c) word = (word << 8) | static_cast<uint8_t>(padded[8 * w + c]);
    item.words[w] = NameKeyWord(word);
  }
  item.words[3] = (uint64_t{length} << 32) | reference;
  names_.push_back(item);
}

void NodelistIndexBuilder::SortNames() {
  // Of equal names the lower reference sorts first.
  std::sort(names_.begin(), names_.end(),
            [](const NameItem& a, const NameItem& b) { return a.words < b.words; });
}

void NodelistIndexBuilder::KeepFirstNames(std::vector<uint32_t>& dropped) {
  // A name whose entry was dropped goes with it, so that every name points at an
  // indexed entry; of the names left the first of each is kept.
  if (!dropped.empty()) {
    std::sort(dropped.begin(), dropped.end());
    std::erase_if(names_, [&](const NameItem& item) {
      return std::binary_search(dropped.begin(), dropped.end(), item.reference());
    });
  }
  auto same = [](const NameItem& a, const NameItem& b) {
    return a.words[0] == b.words[0] && a.words[1] == b.words[1] && a.words[2] == b.words[2] &&
           a.length() == b.length();
  };
  names_.erase(std::unique(names_.begin(), names_.end(), same), names_.end());
}

std::vector<NodelistIndexBuilder::Repeat> NodelistIndexBuilder::SortAddresses(
    std::vector<uint32_t>* dropped) {
  // Of equal keys the first added sorts first: the number breaks the tie.
  std::sort(addresses_.begin(), addresses_.end(), [](const AddressItem& a, const AddressItem& b) {
    return a.key != b.key ? a.key < b.key : a.number < b.number;
  });
  std::vector<Repeat> repeats;
  auto kept = addresses_.begin();
  auto out = addresses_.begin();
  for (auto it = addresses_.begin(); it != addresses_.end(); ++it) {
    if (out != addresses_.begin() && it->key == kept->key) {
      repeats.push_back({UnpackedAddress(it->key), kept->number, it->number});
      dropped->push_back(it->reference);
      continue;
    }
    kept = out;
    *out++ = *it;
  }
  addresses_.erase(out, addresses_.end());
  return repeats;
}

std::vector<NodelistIndexBuilder::Repeat> NodelistIndexBuilder::Finish() {
  std::vector<Repeat> repeats;
  std::vector<uint32_t> dropped;
  RunSideBySide([this] { SortNames(); }, [&] { repeats = SortAddresses(&dropped); });
  KeepFirstNames(dropped);
  return repeats;
}

bool NodelistIndexBuilder::Stage(NodelistSwitch& into, std::string_view extension,
                                 size_t items_per_page, std::string* error) const {
  TreeBuilder name_tree(kNameKeyLength, items_per_page,
                        [this](IndexPageView& view, size_t slot, size_t i, uint32_t child) {
                          const NameItem& item = names_[i];
                          char name[kNameKeyLength];
                          for (size_t w = 0; w < 3; ++w) {
                            for (size_t c = 0; c < 8; ++c) {
                              name[8 * w + c] = static_cast<char>(item.words[w] >> (56 - 8 * c));
                            }
                          }
                          view.SetItem(slot, item.reference(), child,
                                       std::string_view(name, item.length()));
                        });
  TreeBuilder address_tree(kAddressKeyLength, items_per_page,
                           [this](IndexPageView& view, size_t slot, size_t i, uint32_t child) {
                             const AddressItem& item = addresses_[i];
                             view.SetItem(slot, item.reference, child,
                                          AddressKey(UnpackedAddress(item.key)));
                           });
  // The two trees are built and written side by side, each file's write-back starting
  // as soon as it is written; the switch puts them in place, the address index last.
  StagedReplacement names;
  StagedReplacement addresses;
  std::string names_path = NodelistFilePath(into.directory(), kNameIndexName);
  std::string addresses_path = NodelistFilePath(into.directory(), kAddressIndexName);
  int names_code = 0;
  int addresses_code = 0;
  bool staged_names = false;
  bool staged_addresses = false;
  RunSideBySide(
      [&] {
        staged_names = names.Stage(names_path, name_tree.Build(names_.size(), ""), &names_code);
      },
      [&] {
        staged_addresses = addresses.Stage(
            addresses_path, address_tree.Build(addresses_.size(), extension), &addresses_code);
      });
  auto fail = [&](const std::string& path, int code) {
    if (error != nullptr) {
      *error = "Unable to write '" + UpperAscii(path) + "' (error " + std::to_string(code) + ")";
    }
    return false;
  };
  if (!staged_names) return fail(names_path, names_code);
  if (!staged_addresses) return fail(addresses_path, addresses_code);
  into.Add(std::move(names));
  into.Add(std::move(addresses));
  return true;
}

bool WriteNodelistIndex(std::string_view directory, std::span<const NodelistEntry> entries,
                        const NodelistWriteOptions& options, std::string* error) {
  auto fail = [&](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
  };
  if (options.extension.empty() || !IsPlainExtension(options.extension)) {
    return fail("Nodelist extension '" + options.extension + "' is not valid");
  }
  if (options.items_per_page < 2 || options.items_per_page > kMaxIndexItems) {
    return fail("Items per index page must be 2..32");
  }
  CompiledNodelist compiled;
  compiled.index.Reserve(entries.size());
  if (std::string problem = Compile(entries, compiled); !problem.empty()) return fail(problem);

  // Data files first and NODELIST.BLX last, all put in place in one switch.
  NodelistSwitch files(directory);
  if (!files.Stage("NODELIST." + options.extension, BytesOf(compiled.nodelist), error) ||
      !files.Stage("BLNODE.BLA", compiled.private_nodes, error)) {
    return false;
  }
  if (!compiled.private_nets.empty() &&
      !files.Stage("BLNET.PVT", BytesOf(compiled.private_nets), error)) {
    return false;
  }
  if (!compiled.point_list.empty() &&
      !files.Stage("BLPOINT.PVT", BytesOf(compiled.point_list), error)) {
    return false;
  }
  return compiled.index.Stage(files, options.extension, options.items_per_page, error) &&
         files.Commit(error);
}

}  // namespace zpm
