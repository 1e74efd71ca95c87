// Nodelists for the lookup tests: generated entries, writing them into a directory,
// and patching the written index pages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/nodelist/nodelist_format.h"
#include "platform/base/bytes.h"
#include "tests/support/temp_dir.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm::test {

inline NodelistEntry MakeEntry(FidoAddress address, std::string name,
                               NodelistSource source = NodelistSource::kNodelist,
                               uint32_t speed = 9600) {
  NodelistEntry entry;
  entry.address = address;
  entry.source = source;
  entry.system_name = std::move(name);
  entry.location = "Town " + entry.system_name;
  entry.sysop = "Sysop " + entry.system_name;
  entry.phone = "1-555-0100";
  entry.speed = speed;
  entry.flags = "CM,XA";
  return entry;
}

// Entry i of a generated nodelist: zones 1.., nets 100..199 of 40 nodes each (node 41
// and above never used); every tenth entry in each of the three private files.
inline FidoAddress GeneratedAddress(size_t i) {
  return FidoAddress{static_cast<uint16_t>(1 + i / 4000),
                     static_cast<uint16_t>(100 + (i % 4000) / 40),
                     static_cast<uint16_t>(1 + i % 40), static_cast<uint16_t>(i % 7 == 0)};
}

inline size_t GeneratedNumber(const FidoAddress& a) {
  return (a.zone - 1u) * 4000u + (a.net - 100u) * 40u + (a.node - 1u);
}

inline NodelistSource GeneratedSource(size_t i) {
  switch (i % 10) {
    case 3: return NodelistSource::kPrivateNode;
    case 5: return NodelistSource::kPointList;
    case 7: return NodelistSource::kPrivateNet;
    default: return NodelistSource::kNodelist;
  }
}

// count entries, handed to the writer out of address order.
inline std::vector<NodelistEntry> GeneratedEntries(size_t count) {
  std::vector<NodelistEntry> entries;
  for (size_t k = 0; k < count; ++k) {
    size_t i = (k * 7919) % count;
    entries.push_back(
        MakeEntry(GeneratedAddress(i), "System " + std::to_string(i), GeneratedSource(i), 38400));
  }
  return entries;
}

inline void WriteNodelist(const TempDir& dir, const std::vector<NodelistEntry>& entries,
                          size_t items_per_page = 32) {
  std::string error;
  NodelistWriteOptions options;
  options.items_per_page = items_per_page;
  ASSERT_TRUE(WriteNodelistIndex(dir.path(), entries, options, &error)) << error;
}

// The pages of a written index file, to inspect or patch.
class IndexBytes {
 public:
  IndexBytes(const TempDir& dir, std::string name, size_t key_length = kAddressKeyLength)
      : dir_(dir),
        name_(std::move(name)),
        key_length_(key_length),
        page_size_(IndexPageSize(key_length)) {
    std::vector<uint8_t> raw = dir_.ReadBytes(name_);
    record_ = ByteRecord(raw.size(), raw);
  }
  size_t page_size() const { return page_size_; }
  size_t page_count() const { return record_.size() / page_size_; }
  uint32_t root() const { return record_.U32(kHeaderRootOffset); }
  ByteView Bytes(uint32_t page) { return record_.view().Sub(page * page_size_, page_size_); }
  IndexPageView Page(uint32_t page) { return IndexPageView(Bytes(page), key_length_); }
  // The leftmost leaf and the pages above it, root first.
  std::vector<uint32_t> LeftmostPath() {
    std::vector<uint32_t> path;
    for (uint32_t page = root(); page != 0 && path.size() < 100; page = Page(page).LeftChild()) {
      path.push_back(page);
    }
    return path;
  }
  ByteRecord& record() { return record_; }
  void Save() { dir_.WriteBytes(name_, record_.raw()); }

 private:
  const TempDir& dir_;
  std::string name_;
  size_t key_length_;
  size_t page_size_;
  ByteRecord record_;
};

// What a written tree looks like: leaf depths, keys in walk order, and whether every
// page lies in the file and holds 1..max_items items (the root may be empty).
struct TreeShape {
  size_t min_leaf_depth = SIZE_MAX;
  size_t max_leaf_depth = 0;
  std::vector<std::string> keys;
  bool sound = true;
};

inline void AddSubtree(IndexBytes& bytes, uint32_t page, size_t depth, size_t max_items,
                       TreeShape& shape) {
  if (page == 0 || page >= bytes.page_count() || depth > 64) {
    shape.sound = false;
    return;
  }
  IndexPageView view = bytes.Page(page);
  if (view.Count() > max_items || (view.Count() == 0 && depth > 1)) shape.sound = false;
  bool leaf = view.LeftChild() == 0;
  if (leaf) {
    shape.min_leaf_depth = std::min(shape.min_leaf_depth, depth);
    shape.max_leaf_depth = std::max(shape.max_leaf_depth, depth);
  }
  for (size_t item = 0; item <= view.Count(); ++item) {
    if (item > 0) shape.keys.push_back(view.Key(item));
    if ((view.ChildAfter(item) == 0) != leaf) shape.sound = false;
    if (!leaf) AddSubtree(bytes, view.ChildAfter(item), depth + 1, max_items, shape);
  }
}

inline TreeShape ShapeOf(IndexBytes& bytes, size_t max_items) {
  TreeShape shape;
  AddSubtree(bytes, bytes.root(), 1, max_items, shape);
  return shape;
}

}  // namespace zpm::test
