// Damaged index files: every lookup and every walk must end, in bounded time, as
// "not found" or "walk over", never hang or read out of bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "foundation/nodelist/nodelist_index.h"
#include "tests/foundation/nodelist/nodelist_test_files.h"

namespace zpm {
namespace {

using test::GeneratedAddress;
using test::IndexBytes;
using test::TempDir;

constexpr size_t kEntries = 300;  // four levels of at most four items

struct Damage {
  const char* what;
  std::function<void(IndexBytes&)> patch;
  bool first_found;  // whether the first entry can still be found
  int walk_status;   // the status the walk ends with
};

const Damage kDamages[] = {
    {"root's leftmost child is the root",
     [](IndexBytes& b) { b.Page(b.root()).SetLeftChild(b.root()); }, false,
     nodelist_status::kPageNotRead},
    {"a leaf points back to the root",
     [](IndexBytes& b) { b.Page(b.LeftmostPath().back()).SetLeftChild(b.root()); }, true,
     nodelist_status::kPageNotRead},
    {"two items of a page share one child",
     [](IndexBytes& b) {
       IndexPageView inner = b.Page(b.LeftmostPath()[2]);
       b.Bytes(b.LeftmostPath()[2]).SetU32(5 + 4, inner.LeftChild());
     },
     true, nodelist_status::kPageNotRead},
    {"item count above 32", [](IndexBytes& b) { b.Page(b.root()).SetCount(200); }, false,
     nodelist_status::kPageNotRead},
    {"root page past the end of the file",
     [](IndexBytes& b) { b.record().SetU32(kHeaderRootOffset, 99999); }, false,
     nodelist_status::kPageNotRead},
    {"child page past the end of the file",
     [](IndexBytes& b) { b.Page(b.LeftmostPath()[1]).SetLeftChild(0x7FFFFFFF); }, false,
     nodelist_status::kPageNotRead},
    {"last page cut short",
     [](IndexBytes& b) { b.record().raw().resize(b.record().size() - b.page_size() / 2); }, true,
     nodelist_status::kPageNotRead},
    {"key length byte above the key length",
     [](IndexBytes& b) { b.Bytes(b.LeftmostPath().back()).SetU8(5 + 8, 255); }, true,
     nodelist_status::kOk},
};

TEST(DamagedNodelistIndex, EveryOperationEndsInBoundedTime) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    TempDir dir;
    test::WriteNodelist(dir, test::GeneratedEntries(kEntries), 4);
    IndexBytes bytes(dir, "NODELIST.BLX");
    ASSERT_EQ(bytes.LeftmostPath().size(), 4u);
    damage.patch(bytes);
    bytes.Save();

    NodelistIndex index = OpenNodelistIndex(dir.path());
    ASSERT_TRUE(index.usable);
    EXPECT_EQ(FindAddress(index, GeneratedAddress(0)), damage.first_found);
    size_t found = 0;
    for (size_t i = 0; i < kEntries; ++i) {
      if (FindAddress(index, GeneratedAddress(i))) {
        ++found;
        ReadEntryLine(index);
      }
    }
    EXPECT_LE(found, kEntries);

    // A walk of a sound tree this size takes kEntries steps; a damaged one must not
    // take more than a few times that before it ends.
    CloseNodelistIndex(index);
    index = OpenNodelistIndex(dir.path());
    const size_t limit = 4 * kEntries;
    size_t steps = 0;
    while (steps < limit && NextEntry(index)) ++steps;
    EXPECT_LT(steps, limit);
    EXPECT_FALSE(index.ok);
    EXPECT_EQ(index.status, damage.walk_status);
  }
}

}  // namespace
}  // namespace zpm
