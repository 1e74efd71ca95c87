// The small page cache of the nodelist lookup: five pages with least-recently-used
// replacement, shared by the index files of one open lookup. A whole walk over the
// nodelist reads every page once through it; a search reads one page per level.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/base/bytes.h"
#include "platform/files/dos_file.h"

namespace zpm {

namespace nodelist_status {
constexpr int kOk = 0;
constexpr int kPageNotRead = 100;  // also a page whose contents cannot be a tree page
constexpr int kPageNotWritten = 101;
constexpr int kKeyTooLong = 1002;
constexpr int kBadPageSize = 1004;
constexpr int kNoCacheMemory = 1005;
}  // namespace nodelist_status

// Where the cache reads the pages of one index file from.
struct IndexPageSource {
  int owner = -1;  // tells the index files of one lookup apart
  DosFile* file = nullptr;
  size_t page_size = 0;
  uint32_t page_count = 0;  // whole pages in the file
};

class NodelistPageCache {
 public:
  static constexpr size_t kPages = 5;

  // Takes the buffers; false when there is no memory for them.
  bool Allocate();
  bool allocated() const { return allocated_; }

  // The bytes of page `page` of the source (valid until the next call), or nullptr
  // with *status set: 100 for a page past the end, a short read or an item count
  // above 32. A page that fails is not kept.
  const ByteRecord* Page(const IndexPageSource& source, uint32_t page, int* status);

  // Drops every page of an owner (its file was closed).
  void Forget(int owner);

  // Pages read from disk so far.
  uint64_t pages_read() const { return pages_read_; }

 private:
  struct Slot {
    int owner = -1;
    uint32_t page = 0;
    ByteRecord bytes;
  };
  void MarkUsed(size_t slot);

  std::array<Slot, kPages> slots_;
  std::array<size_t, kPages> use_order_{0, 1, 2, 3, 4};  // least recently used first
  bool allocated_ = false;
  uint64_t pages_read_ = 0;
};

}  // namespace zpm
