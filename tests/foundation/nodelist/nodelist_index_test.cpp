/*
 * Writes a six-entry nodelist into a temporary directory and checks what lookups, walks and line
 * reads give back from it. A test opens an index on the directory, moves it with FindAddress or
 * NextEntry, then calls ReadEntryLine before EntryField can split the line. Position, line and
 * status all live in the NodelistIndex passed from call to call, so each result depends on the
 * calls before it. Some tests delete or patch files first, and those must do so before opening the
 * index whose result they check.
 */
#include "foundation/nodelist/nodelist_index.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/foundation/nodelist/nodelist_test_files.h"

namespace zpm {
namespace {

using test::IndexBytes;
using test::MakeEntry;
using test::TempDir;

// A small nodelist with one entry in each data file.
class SmallNodelist : public ::testing::Test {
 protected:
  // Zone 2 is handed over before zone 1, so the walk test also shows that address order comes from
  // the index and not from the input.
  void SetUp() override {
    NodelistEntry host = MakeEntry({2, 200, 0, 0}, "Host BBS");
    // The keyword does not come back in the entry's line, which starts at the system name.
    host.keyword = "Host";
    NodelistEntry some = MakeEntry({2, 200, 100, 0}, "Some BBS");
    some.location = "Some Town";
    some.sysop = "A Sysop";
    some.phone = "1-555-0100";
    some.speed = 9600;
    NodelistEntry point = MakeEntry({2, 200, 100, 1}, "Point One", NodelistSource::kPointList);
    NodelistEntry pvt =
        MakeEntry({1, 1, 1, 0}, "Private Node", NodelistSource::kPrivateNode, 38400);
    pvt.phone = "-Unpublished-";
    // In the private node file 28800 is expected back as -1, while the 38400 of the entry above
    // comes back unchanged.
    NodelistEntry odd = MakeEntry({1, 1, 2, 0}, "Odd Speed", NodelistSource::kPrivateNode, 28800);
    NodelistEntry net = MakeEntry({3, 30, 3, 0}, "Private Net", NodelistSource::kPrivateNet);
    test::WriteNodelist(dir_, {host, some, point, pvt, odd, net});
  }

  // gtest builds a new fixture for each test, so a test may delete or patch files here without
  // disturbing the others.
  TempDir dir_;
};

TEST_F(SmallNodelist, FindsEveryEntryInItsDataFile) {
  struct Case {
    FidoAddress address;
    const char* line;
  };
  // Two line forms are expected: entries from the private node file keep their blanks and end in
  // PVT-NODE! in place of the flags, the rest have underscores for blanks and end in CM,XA.
  const Case cases[] = {
      {{2, 200, 0, 0}, "Host_BBS,Town_Host_BBS,Sysop_Host_BBS,1-555-0100,9600,CM,XA"},
      {{2, 200, 100, 0}, "Some_BBS,Some_Town,A_Sysop,1-555-0100,9600,CM,XA"},
      {{2, 200, 100, 1}, "Point_One,Town_Point_One,Sysop_Point_One,1-555-0100,9600,CM,XA"},
      {{1, 1, 1, 0},
       "Private Node,Town Private Node,Sysop Private Node,-Unpublished-,38400,"
       "PVT-NODE!"},
      {{1, 1, 2, 0}, "Odd Speed,Town Odd Speed,Sysop Odd Speed,1-555-0100,-1,PVT-NODE!"},
      {{3, 30, 3, 0}, "Private_Net,Town_Private_Net,Sysop_Private_Net,1-555-0100,9600,CM,XA"},
  };
  NodelistIndex index = OpenNodelistIndex(dir_.path());
  ASSERT_TRUE(index.usable) << index.status;
  // One open index serves all the lookups, so each must replace the address and line left by the
  // one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(FindAddress(index, c.address));
    EXPECT_TRUE(index.found);
    EXPECT_EQ(CurrentAddress(index), c.address);
    ReadEntryLine(index);
    EXPECT_EQ(index.line, c.line);
  }
  CloseNodelistIndex(index);
}

TEST_F(SmallNodelist, PrivateNodeSpeedIsTheFifthField) {
  NodelistIndex index = OpenNodelistIndex(dir_.path() + "/");
  ASSERT_TRUE(FindAddress(index, 1, 1, 1, 0));
  ReadEntryLine(index);
  EXPECT_TRUE(index.line.ends_with(",38400,PVT-NODE!"));
  EXPECT_EQ(EntryField(index, 5), "38400");
  EXPECT_EQ(EntryField(index, 1), "Private Node");
}

TEST_F(SmallNodelist, FieldsTurnUnderscoresIntoBlanks) {
  NodelistIndex index = OpenNodelistIndex(dir_.path());
  ASSERT_TRUE(FindAddress(index, 2, 200, 100, 0));
  ReadEntryLine(index);
  // Fields count from 1 and this line has seven, so 8, 0 and -1 are out of range and must give an
  // empty string.
  const std::pair<int, const char*> fields[] = {
      {1, "Some BBS"}, {2, "Some Town"}, {3, "A Sysop"}, {4, "1-555-0100"}, {5, "9600"},
      {6, "CM"},       {7, "XA"},        {8, ""},        {0, ""},           {-1, ""},
  };
  for (const auto& [n, text] : fields) EXPECT_EQ(EntryField(index, n), text) << n;
}

TEST_F(SmallNodelist, NodeAndItsPointAreDistinctEntries) {
  NodelistIndex index = OpenNodelistIndex(dir_.path());
  ASSERT_TRUE(FindAddress(index, 2, 200, 100, 0));
  // The reference is kept to show that looking up the point in between does not change what the
  // node's address leads to.
  uint32_t node_reference = index.data_reference;
  ASSERT_TRUE(FindAddress(index, 2, 200, 100, 1));
  EXPECT_NE(index.data_reference, node_reference);
  ASSERT_TRUE(FindAddress(index, 2, 200, 100, 0));
  EXPECT_EQ(index.data_reference, node_reference);
  EXPECT_EQ(DataSelector(node_reference), kSelectorNodelist);
}

// A miss is no error: status stays kOk, which lets a caller tell an absent address from an index
// that cannot be read.
TEST_F(SmallNodelist, MissesGiveNoEntryAndNoLine) {
  const FidoAddress misses[] = {
      {2, 200, 50, 0},   // between two keys
      {2, 200, 100, 2},  // after a point
      {0, 0, 0, 0},      // before the first key
      {9, 9, 9, 9},      // after the last key
      {1, 1, 1, 5},
  };
  NodelistIndex index = OpenNodelistIndex(dir_.path());
  for (const FidoAddress& miss : misses) {
    EXPECT_FALSE(FindAddress(index, miss));
    EXPECT_FALSE(index.found);
    EXPECT_EQ(index.line, "");
    EXPECT_EQ(index.status, nodelist_status::kOk);
  }
}

// With no lookup before it, the walk starts at the first entry. Its end clears ok but leaves
// status at kOk, so status is what separates a finished walk from a broken one.
TEST_F(SmallNodelist, WalkYieldsAddressOrderThenEnds) {
  NodelistIndex index = OpenNodelistIndex(dir_.path());
  std::vector<FidoAddress> walked;
  while (NextEntry(index)) walked.push_back(CurrentAddress(index));
  const std::vector<FidoAddress> expected = {{1, 1, 1, 0},     {1, 1, 2, 0},     {2, 200, 0, 0},
                                             {2, 200, 100, 0}, {2, 200, 100, 1}, {3, 30, 3, 0}};
  EXPECT_EQ(walked, expected);
  EXPECT_FALSE(index.ok);
  EXPECT_EQ(index.status, nodelist_status::kOk);
}

// The walk resumes at 2:200/100.1, not at 2:200/100, the nearest address above the missing one. A
// caller that needs that nearest entry cannot rely on NextEntry alone after a miss.
TEST_F(SmallNodelist, WalkGoesOnAfterAMiss) {
  NodelistIndex index = OpenNodelistIndex(dir_.path());
  EXPECT_FALSE(FindAddress(index, 2, 200, 50, 0));
  ASSERT_TRUE(NextEntry(index));
  EXPECT_EQ(CurrentAddress(index), (FidoAddress{2, 200, 100, 1}));
}

TEST_F(SmallNodelist, MissingRequiredFilesFailEveryLookup) {
  for (const char* name : {"NODELIST.BLX", "USERLIST.BLX", "NODELIST.001"}) {
    SCOPED_TRACE(name);
    // Each pass works on a full copy, so exactly one file is missing at a time.
    TempDir copy;
    std::filesystem::copy(dir_.path(), copy.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy.Path(name));
    NodelistIndex index = OpenNodelistIndex(copy.path());
    EXPECT_FALSE(index.usable);
    EXPECT_EQ(index.status, dos_error::kFileNotFound);
    EXPECT_FALSE(FindAddress(index, 2, 200, 100, 0));
    EXPECT_FALSE(NextEntry(index));
    ReadEntryLine(index);
    EXPECT_EQ(index.line, "");
    EXPECT_EQ(EntryField(index, 1), "");
  }
}

// Only the required files are checked on opening. The address is still found through the index,
// and the loss shows up as an empty line for entries of this file alone.
TEST_F(SmallNodelist, MissingPrivateFileGivesAnEmptyLineOnly) {
  std::filesystem::remove(dir_.Path("BLNODE.BLA"));
  NodelistIndex index = OpenNodelistIndex(dir_.path());
  ASSERT_TRUE(FindAddress(index, 1, 1, 1, 0));
  ReadEntryLine(index);
  EXPECT_EQ(index.line, "");
  ASSERT_TRUE(FindAddress(index, 2, 200, 100, 0));
  ReadEntryLine(index);
  EXPECT_EQ(EntryField(index, 1), "Some BBS");
}

TEST_F(SmallNodelist, WrongPageSizeInEitherHeaderFailsWith1004) {
  for (auto [name, key_length] :
       {std::pair{"NODELIST.BLX", kAddressKeyLength}, std::pair{"USERLIST.BLX", kNameKeyLength}}) {
    SCOPED_TRACE(name);
    IndexBytes bytes(dir_, name, key_length);
    uint16_t good = bytes.record().U16(kHeaderPageSizeOffset);
    EXPECT_EQ(good, IndexPageSize(key_length));
    // Puts in the other of the two sizes: if good is 741, the sum gives 1061, and the reverse. A
    // size that would suit the other index must still be refused.
    bytes.record().SetU16(kHeaderPageSizeOffset, 1061 + 741 - good);
    bytes.Save();
    NodelistIndex index = OpenNodelistIndex(dir_.path());
    EXPECT_EQ(index.status, nodelist_status::kBadPageSize);
    EXPECT_FALSE(index.usable);
    EXPECT_FALSE(FindAddress(index, 2, 200, 100, 0));
    // The header is restored so that the next pass meets one wrong header, not two.
    bytes.record().SetU16(kHeaderPageSizeOffset, good);
    bytes.Save();
  }
}

// The directory has to exist, since a path through a missing one fails as not found anyway and the
// test would then prove nothing about the extension.
TEST_F(SmallNodelist, ExtensionThatLeavesTheDirectoryIsNotOpened) {
  // "NODELIST." + "/.." would name the nodelist directory itself.
  dir_.MakeDir("NODELIST.");
  IndexBytes bytes(dir_, "NODELIST.BLX");
  bytes.record().SetStr(kHeaderExtensionOffset, kExtensionLength, "/..");
  bytes.Save();
  NodelistIndex index = OpenNodelistIndex(dir_.path());
  EXPECT_FALSE(index.usable);
  EXPECT_EQ(index.status, dos_error::kFileNotFound);
}

TEST(NodelistIndex, EmptyIndexHasNoEntries) {
  TempDir dir;
  test::WriteNodelist(dir, {});
  NodelistIndex index = OpenNodelistIndex(dir.path());
  ASSERT_TRUE(index.usable);
  EXPECT_FALSE(NextEntry(index));
  EXPECT_FALSE(FindAddress(index, 1, 1, 1, 0));
  EXPECT_EQ(index.status, nodelist_status::kOk);
}

// The index is not rewritten with the text, so it still points to where First began. Each
// replacement therefore keeps the three bytes ",1," in front, and the third ends right there,
// giving an empty line.
TEST(NodelistIndex, TextLineEndsAtLineFeedOrAfter255Bytes) {
  TempDir dir;
  test::WriteNodelist(dir, {MakeEntry({1, 1, 1, 0}, "First"), MakeEntry({1, 1, 2, 0}, "Second")});
  // The raw nodelist rewritten with Unix line ends, then with one very long line.
  const std::pair<std::string, std::string> cases[] = {
      {",1,First,T,S,P,300\n,2,Second,T,S,P,300\n", "First,T,S,P,300"},
      {",1," + std::string(400, 'x'), std::string(255, 'x')},
      {",1,", ""},
  };
  for (const auto& [file, line] : cases) {
    dir.Write("NODELIST.001", file);
    NodelistIndex index = OpenNodelistIndex(dir.path());
    ASSERT_TRUE(FindAddress(index, 1, 1, 1, 0));
    ReadEntryLine(index);
    EXPECT_EQ(index.line, line);
  }
}

}  // namespace
}  // namespace zpm
