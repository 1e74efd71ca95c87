/*
 * Serves index pages out of five reusable buffers. Page looks for a slot with the same owner and
 * page number, and on a miss reads the page over the buffer at the front of use_order_, which
 * MarkUsed keeps sorted from least to most recently used. Allocate must have succeeded first,
 * otherwise a miss returns nullptr.
 */
#include "foundation/nodelist/nodelist_page_cache.h"

#include <algorithm>
#include <new>

#include "foundation/nodelist/nodelist_format.h"

namespace zpm {

bool NodelistPageCache::Allocate() {
  if (allocated_) return true;
  try {
    for (Slot& slot : slots_) {
      slot.bytes = ByteRecord(IndexPageSize(kMaxIndexKeyLength));
      slot.owner = -1;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  allocated_ = true;
  return true;
}

const ByteRecord* NodelistPageCache::Page(const IndexPageSource& source, uint32_t page,
                                          int* status) {
  for (size_t i = 0; i < kPages; ++i) {
    if (slots_[i].owner == source.owner && slots_[i].page == page) {
      MarkUsed(i);
      *status = nodelist_status::kOk;
      return &slots_[i].bytes;
    }
  }
  *status = nodelist_status::kPageNotRead;
  if (!allocated_ || source.file == nullptr || page == 0 || page >= source.page_count) {
    return nullptr;
  }
  // Nothing in the cache is ever changed, so the oldest page is simply replaced.
  size_t victim = use_order_[0];
  Slot& slot = slots_[victim];
  // Unowned until the read and the count check succeed, so that a failed read leaves no slot
  // claiming bytes it does not hold. The slot also stays at the front and is the next one reused.
  slot.owner = -1;
  std::vector<uint8_t>& raw = slot.bytes.raw();
  raw.resize(source.page_size);
  int64_t offset = static_cast<int64_t>(page) * static_cast<int64_t>(source.page_size);
  int64_t got = source.file->ReadAt(offset, raw.data(), raw.size());
  ++pages_read_;
  if (got != static_cast<int64_t>(raw.size())) return nullptr;
  if (IndexPageView(slot.bytes.view(), 0).Count() > kMaxIndexItems) return nullptr;
  slot.owner = source.owner;
  slot.page = page;
  MarkUsed(victim);
  *status = nodelist_status::kOk;
  return &slot.bytes;
}

void NodelistPageCache::Forget(int owner) {
  for (Slot& slot : slots_) {
    if (slot.owner == owner) slot.owner = -1;
  }
}

void NodelistPageCache::MarkUsed(size_t slot) {
  auto it = std::find(use_order_.begin(), use_order_.end(), slot);
  // The order 0 1 2 3 4 becomes 0 1 3 4 2 when slot 2 is used.
  std::rotate(it, it + 1, use_order_.end());
}

}  // namespace zpm
