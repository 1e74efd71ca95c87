#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/nodelist/nodelist_index.h"
#include "tests/foundation/nodelist/nodelist_test_files.h"

namespace zpm {
namespace {

using test::GeneratedAddress;
using test::GeneratedNumber;
using test::IndexBytes;
using test::TempDir;

constexpr size_t kEntries = 10000;

// One nodelist of 10,000 entries over three index levels, shared by the suite.
class LargeNodelist : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    test::WriteNodelist(*dir_, test::GeneratedEntries(kEntries));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static TempDir* dir_;
};

TempDir* LargeNodelist::dir_ = nullptr;

TEST_F(LargeNodelist, TreeIsBalancedOverThreeLevels) {
  IndexBytes bytes(*dir_, "NODELIST.BLX");
  test::TreeShape shape = test::ShapeOf(bytes, kMaxIndexItems);
  EXPECT_TRUE(shape.sound);
  EXPECT_EQ(shape.min_leaf_depth, 3u);
  EXPECT_EQ(shape.max_leaf_depth, 3u);
  ASSERT_EQ(shape.keys.size(), kEntries);
  EXPECT_TRUE(std::is_sorted(shape.keys.begin(), shape.keys.end()));
}

TEST_F(LargeNodelist, FindsEveryEntryAndItsLine) {
  NodelistIndex index = OpenNodelistIndex(dir_->path());
  ASSERT_TRUE(index.usable);
  for (size_t i = 0; i < kEntries; ++i) {
    FidoAddress address = GeneratedAddress(i);
    ASSERT_TRUE(FindAddress(index, address)) << i;
    ReadEntryLine(index);
    ASSERT_EQ(EntryField(index, 1), "System " + std::to_string(i));
    ASSERT_EQ(EntryField(index, 5), "38400");
  }
  // Node numbers above 40 and other points are never used.
  EXPECT_FALSE(FindAddress(index, 1, 100, 41, 0));
  EXPECT_FALSE(FindAddress(index, 1, 100, 7, 1));
  EXPECT_FALSE(FindAddress(index, 1, 99, 1, 0));
}

TEST_F(LargeNodelist, WalkVisitsEveryEntryOnceReadingEachPageOnce) {
  IndexBytes bytes(*dir_, "NODELIST.BLX");
  NodelistIndex index = OpenNodelistIndex(dir_->path());
  std::vector<bool> seen(kEntries, false);
  std::string previous;
  size_t count = 0;
  while (NextEntry(index)) {
    ASSERT_LT(previous, index.key);
    previous = index.key;
    size_t number = GeneratedNumber(CurrentAddress(index));
    ASSERT_LT(number, kEntries);
    EXPECT_FALSE(seen[number]);
    seen[number] = true;
    ++count;
  }
  EXPECT_EQ(count, kEntries);
  EXPECT_EQ(index.status, nodelist_status::kOk);
  // Every page is read once; only the root, pushed out while the walk works through
  // the leaves below one of its children, is read again each time the walk returns.
  size_t root_children = bytes.Page(bytes.root()).Count() + 1u;
  EXPECT_EQ(index.cache.pages_read(), bytes.page_count() - 1 + root_children);
}

TEST_F(LargeNodelist, CacheKeepsTheFiveMostRecentPages) {
  // An entry in the middle that lies on a leaf (three pages down).
  size_t middle = kEntries / 2;
  for (;; ++middle) {
    NodelistIndex probe = OpenNodelistIndex(dir_->path());
    ASSERT_TRUE(FindAddress(probe, GeneratedAddress(middle)));
    if (probe.cache.pages_read() == 3) break;
  }
  const FidoAddress first = GeneratedAddress(0);
  const FidoAddress last = GeneratedAddress(kEntries - 1);
  const FidoAddress centre = GeneratedAddress(middle);
  NodelistIndex index = OpenNodelistIndex(dir_->path());
  struct Step {
    FidoAddress address;
    uint64_t pages_read;
  };
  const Step steps[] = {
      {first, 3},   // root, inner page, leaf
      {first, 0},   // all cached
      {centre, 2},  // root cached
      {last, 2},    // evicts the first entry's inner page and leaf
      {first, 2},  {last, 0},
  };
  for (const Step& step : steps) {
    uint64_t before = index.cache.pages_read();
    ASSERT_TRUE(FindAddress(index, step.address));
    EXPECT_EQ(index.cache.pages_read() - before, step.pages_read);
  }
}

}  // namespace
}  // namespace zpm
