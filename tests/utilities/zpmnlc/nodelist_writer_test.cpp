/*
 * Writes small sets of entries through the nodelist writer into a temporary directory and checks
 * the result from two sides. The raw side reads records, pages and checksums straight from the
 * file bytes; the other opens the set with OpenNodelistIndex and looks addresses up as a reader
 * would. A data reference ties the two together, since it must lead from an index key to the
 * entry's text or record. The later tests cover refused input, a directory that is not there and a
 * second write over an older, larger set.
 */
#include "utilities/zpmnlc/nodelist_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/nodelist/nodelist_index.h"
#include "tests/foundation/nodelist/nodelist_test_files.h"
#include "tests/support/checksum.h"

namespace zpm {
namespace {

using test::IndexBytes;
using test::MakeEntry;
using test::TempDir;

TEST(NodelistWriter, WritesNodelistLinesAndPointsReferencesAtTheSystemName) {
  TempDir dir;
  NodelistEntry zone = MakeEntry({2, 2, 0, 0}, "Zone Two");
  zone.keyword = "Zone";
  NodelistEntry host = MakeEntry({2, 200, 0, 0}, "Net Host");
  host.keyword = "Host";
  // Empty flags must leave no trailing comma: the Host line expected below ends right after 9600.
  host.flags = "";
  NodelistEntry node = MakeEntry({2, 200, 7, 0}, "Node Seven");
  node.keyword = "Pvt";
  test::WriteNodelist(dir, {zone, host, node});
  std::string text = dir.Read("NODELIST.001");
  EXPECT_EQ(text,
            "Zone,2,Zone_Two,Town_Zone_Two,Sysop_Zone_Two,1-555-0100,9600,CM,XA\r\n"
            "Host,200,Net_Host,Town_Net_Host,Sysop_Net_Host,1-555-0100,9600\r\n"
            "Pvt,7,Node_Seven,Town_Node_Seven,Sysop_Node_Seven,1-555-0100,9600,CM,XA\r\n");
  IndexBytes bytes(dir, "NODELIST.BLX");
  EXPECT_EQ(bytes.record().Str(kHeaderExtensionOffset, kExtensionLength), "001");
  NodelistIndex index = OpenNodelistIndex(dir.path());
  ASSERT_TRUE(FindAddress(index, 2, 200, 7, 0));
  EXPECT_EQ(index.data_reference, DataReference(kSelectorNodelist, text.find("Node_Seven")));
  // Private files are written only when used; BLNODE.BLA always.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"BLNODE.BLA", "NODELIST.001", "NODELIST.BLX",
                                                  "USERLIST.BLX"}));
  EXPECT_EQ(dir.ReadBytes("BLNODE.BLA").size(), 0u);
}

TEST(NodelistWriter, PrivateNodeRecordsHoldTheTextsAndTheSpeedCode) {
  TempDir dir;
  test::WriteNodelist(dir, {MakeEntry({1, 1, 1, 0}, "One", NodelistSource::kPrivateNode, 14400),
                            MakeEntry({1, 1, 2, 0}, "Two", NodelistSource::kPrivateNode, 2400)});
  std::vector<uint8_t> raw = dir.ReadBytes("BLNODE.BLA");
  // Must stop the test on failure, because the subspan below would otherwise start past the end of
  // a short file.
  ASSERT_EQ(raw.size(), 2 * kPrivateNodeRecordSize);
  ByteRecord second(kPrivateNodeRecordSize,
                    std::span<const uint8_t>(raw).subspan(kPrivateNodeRecordSize));
  // 2400 is stored as the code 5, not as the number itself.
  EXPECT_EQ(second.U8(kPrivateNodeSpeedOffset), 5);
  EXPECT_EQ(second.Str(kPrivateNodeNameOffset, kPrivateNodeNameLength), "Two");
  EXPECT_EQ(second.Str(kPrivateNodeLocationOffset, kPrivateNodeTextLength), "Town Two");
  EXPECT_EQ(second.Str(kPrivateNodeSysopOffset, kPrivateNodeTextLength), "Sysop Two");
  EXPECT_EQ(second.Str(kPrivateNodePhoneOffset, kPrivateNodeTextLength), "1-555-0100");
  NodelistIndex index = OpenNodelistIndex(dir.path());
  ASSERT_TRUE(FindAddress(index, 1, 1, 2, 0));
  // For a private node the reference counts records from 0, so the second entry has 1; it is not a
  // byte offset as for a nodelist line.
  EXPECT_EQ(index.data_reference, DataReference(kSelectorPrivateNode, 1));
}

TEST(NodelistWriter, TreesAreBalancedForEveryCountAndFanOut) {
  struct Case {
    size_t entries;
    size_t items_per_page;
    size_t depth;
  };
  // A tree of depth d with n items a page holds at most (n + 1)^d - 1 keys, and most cases sit on
  // either side of such a limit. With 32 items, depth 2 ends at 33 * 33 - 1 = 1088, so 1089 needs
  // depth 3; with 2 items, 26 still fits depth 3 and 27 does not. No entries at all still give one
  // root page, hence depth 1.
  const Case cases[] = {{0, 32, 1},    {1, 32, 1},    {32, 32, 1}, {33, 32, 2},
                        {1088, 32, 2}, {1089, 32, 3}, {300, 4, 4}, {8, 2, 2},
                        {9, 2, 3},     {26, 2, 3},    {27, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries, " << c.items_per_page);
    TempDir dir;
    test::WriteNodelist(dir, test::GeneratedEntries(c.entries), c.items_per_page);
    for (auto [name, key_length] : {std::pair{"NODELIST.BLX", kAddressKeyLength},
                                    std::pair{"USERLIST.BLX", kNameKeyLength}}) {
      IndexBytes bytes(dir, name, key_length);
      EXPECT_EQ(bytes.record().size() % bytes.page_size(), 0u);
      test::TreeShape shape = test::ShapeOf(bytes, c.items_per_page);
      EXPECT_TRUE(shape.sound) << name;
      EXPECT_EQ(shape.min_leaf_depth, c.depth) << name;
      // Equal least and greatest leaf depths are what makes the tree balanced.
      EXPECT_EQ(shape.max_leaf_depth, c.depth) << name;
      EXPECT_EQ(shape.keys.size(), c.entries) << name;
      EXPECT_TRUE(std::is_sorted(shape.keys.begin(), shape.keys.end())) << name;
    }
  }
}

// The index bytes of every source and of a narrow and the widest fan-out, held against
// a compile known good: readers take these files byte by byte.
TEST(NodelistWriter, IndexBytesStayAsRecorded) {
  struct Case {
    size_t items_per_page;
    uint64_t addresses;
    uint64_t names;
  };
  // The sums depend on GeneratedEntries too, so changed test data moves them even when the writer
  // stays the same.
  const Case cases[] = {{3, 0xc95c2a8960b5b723u, 0xea01fa452e781ce0u},
                        {32, 0xe522a948ea87e37au, 0xd8589ae7af59ac7du}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items_per_page << " items a page");
    TempDir dir;
    test::WriteNodelist(dir, test::GeneratedEntries(3000), c.items_per_page);
    EXPECT_EQ(test::Checksum(dir.ReadBytes("NODELIST.BLX")), c.addresses);
    EXPECT_EQ(test::Checksum(dir.ReadBytes("USERLIST.BLX")), c.names);
  }
}

// Every byte a name may hold, at every place of a key word, gets the key SysopNameKey
// gives it: the builder makes its keys eight characters at a time.
TEST(NodelistWriter, NameKeysMatchTheKeyOfEachCharacter) {
  std::vector<NodelistEntry> entries;
  std::vector<std::string> expected;
  for (int byte = 1; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    // These four have a meaning in the nodelist text itself: the field separator, the line end and
    // the end mark.
    if (c == ',' || c == '\r' || c == '\n' || c == '\x1a') continue;
    NodelistEntry entry = MakeEntry({1, 1, static_cast<uint16_t>(byte), 0}, "S");
    // The leading k's move the byte through the eight places of a key word: byte 65 gives
    // "kAName_65", byte 66 "kkBName_66". The number at the end keeps names apart whose characters
    // share a key, such as upper and lower case.
    entry.sysop = std::string(byte % 8, 'k') + c + "Name_" + std::to_string(byte);
    expected.push_back(SysopNameKey(entry.sysop));
    entries.push_back(entry);
  }
  TempDir dir;
  test::WriteNodelist(dir, entries);
  IndexBytes bytes(dir, "USERLIST.BLX", kNameKeyLength);
  std::vector<std::string> keys = test::ShapeOf(bytes, kMaxIndexItems).keys;
  // The tree yields its keys in order, while expected was filled in byte order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(keys, expected);
}

TEST(NodelistWriter, RefusesEntriesItCannotWriteAndWritesNothing) {
  // Changes only the second of two good entries, so a message must name entry 2, counted from 1.
  auto with = [](auto change) {
    std::vector<NodelistEntry> entries = {MakeEntry({1, 1, 1, 0}, "One"),
                                          MakeEntry({1, 1, 2, 0}, "Two")};
    change(entries[1]);
    return entries;
  };
  struct Case {
    std::vector<NodelistEntry> entries;
    NodelistWriteOptions options;
    const char* error;
  };
  NodelistWriteOptions bad_extension;
  bad_extension.extension = "../";
  NodelistWriteOptions bad_fan_out;
  // One more than the widest fan-out, 32.
  bad_fan_out.items_per_page = 33;
  const Case cases[] = {
      {with([](NodelistEntry& e) { e.system_name = "A, B"; }), {}, "Entry 2: a field holds"},
      {with([](NodelistEntry& e) { e.sysop = "A\r\nB"; }), {}, "Entry 2: a field holds"},
      {with([](NodelistEntry& e) { e.flags = "CM\n"; }), {}, "Entry 2: the flags"},
      {with([](NodelistEntry& e) {
         e.address = {1, 1, 1, 0};
       }),
       {},
       "Entry 2 repeats the address of entry 1"},
      {with([](NodelistEntry& e) {
         e.source = NodelistSource::kPrivateNode;
         e.system_name = std::string(31, 'x');
       }),
       {},
       "Entry 2: a text is too long"},
      {with([](NodelistEntry&) {}), bad_extension, "Nodelist extension '../' is not valid"},
      {with([](NodelistEntry&) {}), bad_fan_out, "Items per index page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TempDir dir;
    std::string error;
    EXPECT_FALSE(WriteNodelistIndex(dir.path(), c.entries, c.options, &error));
    EXPECT_TRUE(error.starts_with(c.error)) << error;
    // A refusal must come without a trace: no index, list or partly written file may remain.
    EXPECT_TRUE(dir.List().empty());
  }
}

TEST(NodelistWriter, ReportsADirectoryThatCannotBeWritten) {
  TempDir dir;
  std::string error;
  std::vector<NodelistEntry> entries = {MakeEntry({1, 1, 1, 0}, "One")};
  // The writer does not create the directory; it returns false and names the path it could not
  // write.
  EXPECT_FALSE(WriteNodelistIndex(dir.Path("missing"), entries, {}, &error));
  EXPECT_TRUE(error.starts_with("Unable to write '")) << error;
}

TEST(NodelistWriter, RewriteReplacesTheWholeSet) {
  TempDir dir;
  test::WriteNodelist(dir, test::GeneratedEntries(500));
  test::WriteNodelist(dir, {MakeEntry({5, 5, 5, 0}, "Only")});
  NodelistIndex index = OpenNodelistIndex(dir.path());
  // A freshly opened index stands before its first entry. One step must reach the new entry and
  // the next must fail, which shows that none of the 500 earlier entries is still reachable.
  ASSERT_TRUE(NextEntry(index));
  EXPECT_EQ(CurrentAddress(index), (FidoAddress{5, 5, 5, 0}));
  EXPECT_FALSE(NextEntry(index));
  // Nothing but the files themselves: no temporary files are left behind.
  for (const std::string& name : dir.List()) {
    EXPECT_TRUE(name.ends_with(".BLX") || name.ends_with(".BLA") || name.ends_with(".PVT") ||
                name == "NODELIST.001")
        << name;
  }
}

}  // namespace
}  // namespace zpm
