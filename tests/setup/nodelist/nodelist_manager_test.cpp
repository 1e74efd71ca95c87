// The nodelist manager on real NODELIST.MGR files: the fixed first entry, paging,
// new entries counted only when saved, the deletion that packs the file, and the
// task manager reading what was saved.
#include <gtest/gtest.h>

#include "foundation/records/nodelist_list.h"
#include "setup/nodelist/nodelist_file.h"
#include "setup/session/entry_points.h"
#include "tests/setup/editors/editor_fixture.h"

namespace zpm::test {
namespace {

namespace nf = nodelist_field;

// Sets only the two names, leaving the other fields as a new entry has them; the byte comparisons
// below rely on that.
NodelistListEntry Entry(const std::string& list, const std::string& diff) {
  NodelistListEntry entry;
  entry.Set(nf::kNodelistName, list);
  entry.Set(nf::kNodediffName, diff);
  return entry;
}

// Lays the records end to end with no header or separator. Comparing this with File() therefore
// checks every byte, reserved fields included.
std::vector<uint8_t> Bytes(const std::vector<NodelistListEntry>& entries) {
  std::vector<uint8_t> bytes;
  for (const NodelistListEntry& e : entries)
    bytes.insert(bytes.end(), e.raw().begin(), e.raw().end());
  return bytes;
}

// Runs the manager on typed keys and compares the file it leaves byte for byte. The screen checks
// use the picture taken where a backquote stands in the keys.
class NodelistManagerTest : public testing::Test, public EditorFixture {
 protected:
  void Write(const std::vector<NodelistListEntry>& entries) {
    dir.WriteBytes("NODELIST.MGR", Bytes(entries));
  }
  std::vector<uint8_t> File() const { return dir.ReadBytes("NODELIST.MGR"); }
  void Run(const std::string& keys) {
    // The keys must be queued before the call, because ManageNodelists reads them while it runs
    // and returns only once they have closed it.
    keyboard().Type(kOpen).Type(keys);
    ManageNodelists(session);
  }
  const NodelistListEntry kDefault = Entry("NODELIST", "NODEDIFF");
};

TEST_F(NodelistManagerTest, TheFirstEntryIsAlwaysTheDefaultPair) {
  NodelistListEntry first = Entry("NL", "ND");
  // A reserved value as well as wrong names: merely opening and closing the manager must restore
  // the whole first record and leave the second as it was.
  first.Set(nf::kReserved, 0x0101);
  Write({first, Entry("FNET", "FDIFF")});
  Run("`{Esc}");
  EXPECT_EQ(File(), Bytes({kDefault, Entry("FNET", "FDIFF")}));
  EXPECT_TRUE(ShotShows(" View 1/2 "));
  EXPECT_EQ(Shot(8).substr(4, 26), "Nodelist name     NODELIST");
  EXPECT_EQ(Shot(9).substr(22, 7), "Default");
  EXPECT_EQ(Shot(11).substr(22, 8), "NODEDIFF");
}

TEST_F(NodelistManagerTest, WithoutAFileNothingIsWrittenUntilAnEntryIsSaved) {
  // Without a file only the fixed first entry is shown. Enter and Del have no effect on it, so no
  // file appears.
  Run("{Enter}{Del}{Esc}");
  EXPECT_FALSE(dir.Exists("NODELIST.MGR"));
  // The entry editor opened by Ins needs its own kOpen before its keys. Saving the new entry also
  // writes the default pair in front of it.
  Run(std::string("{Ins}") + kOpen + "`{Enter}FNET{Enter}{Down}{Enter}FDIFF{Enter}{Esc}Y{Esc}");
  EXPECT_TRUE(ShotShows(" New entry "));
  EXPECT_EQ(File(), Bytes({kDefault, Entry("FNET", "FDIFF")}));
}

TEST_F(NodelistManagerTest, PagingEditingAndTheSaveQuestion) {
  Write({kDefault, Entry("A", "AD"), Entry("B", "BD")});
  // End shows 3; Left 2; Right wraps from 3 to 1; Enter on 1 does nothing.
  Run("{End}`{Esc}");
  EXPECT_TRUE(ShotShows(" View 3/3 "));
  // Left wraps from 1 to 3 and Right wraps back to 1; if Left stopped at 1, this would show 2/3.
  Run("{Home}{Left}{Right}`{Esc}");
  EXPECT_TRUE(ShotShows(" View 1/3 "));
  // The second Esc answers the question by going back to the fields, the third asks again, and N
  // drops "AA", so the file stays the same.
  Run(std::string("{Right}{Enter}") + kOpen + "`{Enter}AA{Enter}{Esc}{Esc}{Esc}N{Esc}");
  EXPECT_TRUE(ShotShows(" Edit 2/3 "));
  EXPECT_EQ(File(), Bytes({kDefault, Entry("A", "AD"), Entry("B", "BD")}));
  // Down moves to the nodediff name, and the typed "bx" is stored in capitals as "BX".
  Run(std::string("{Right}{Right}{Enter}") + kOpen + "{Down}{Enter}bx{Enter}{Esc}Y{Esc}");
  EXPECT_EQ(File(), Bytes({kDefault, Entry("A", "AD"), Entry("B", "BX")}));
}

TEST_F(NodelistManagerTest, DelRemovesTheEntryShownButNeverTheFirst) {
  Write({kDefault, Entry("A", "AD"), Entry("B", "BD")});
  // The first Del meets entry 1 and is ignored; the second removes A. B then moves up into place 2
  // and is the entry shown, now as 2/2.
  Run("{Del}{Right}{Del}`{Esc}");
  EXPECT_EQ(File(), Bytes({kDefault, Entry("B", "BD")}));
  EXPECT_TRUE(ShotShows(" View 2/2 "));
  EXPECT_EQ(Shot(8).substr(22, 2), "B ");
}

TEST_F(NodelistManagerTest, TheTaskManagerReadsTheSavedEntries) {
  // Only the nodelist name is typed; an entry without a nodediff name can be saved and reads back
  // with that name empty.
  Run(std::string("{Ins}") + kOpen + "{Enter}FNET{Enter}{Esc}Y{Esc}");
  std::vector<NodelistListEntry> read = ReadNodelistFile(dir.Path("NODELIST.MGR"));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].Get(nf::kNodelistName), "NODELIST");
  EXPECT_EQ(read[1].Get(nf::kNodelistName), "FNET");
  EXPECT_EQ(read[1].Get(nf::kNodediffName), "");
}

}  // namespace
}  // namespace zpm::test
