// A new nodelist goes in place as one change: a lookup opens either the old files or
// the new ones, a writer waits for a lookup that is opening its files, and a lookup
// kept open holds up nobody.
#include "foundation/nodelist/nodelist_switch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "foundation/nodelist/nodelist_index.h"
#include "tests/foundation/nodelist/nodelist_test_files.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm {
namespace {

using test::MakeEntry;
using test::TempDir;

// The nodelist of one node, named NODELIST.001 whatever its contents: a list that
// keeps its day number.
bool WriteList(const TempDir& dir, const std::string& system) {
  std::string error;
  std::vector<NodelistEntry> entries = {MakeEntry({1, 1, 1, 0}, system)};
  return WriteNodelistIndex(dir.path(), entries, {}, &error);
}

std::string SystemOf(NodelistIndex& index) {
  if (!FindAddress(index, 1, 1, 1, 0)) return "(none)";
  ReadEntryLine(index);
  return EntryField(index, 1);
}

std::string Lookup(const TempDir& dir) {
  NodelistIndex index = OpenNodelistIndex(dir.path());
  return SystemOf(index);
}

TEST(NodelistSwitch, ALookupNeverOpensTheFilesOfASwitchHalfDone) {
  TempDir dir;
  ASSERT_TRUE(WriteList(dir, "Old System"));
  {
    // A writer in the middle of its renames holds the address index exclusively.
    DosFile switching = DosFile::Open(dir.Path("NODELIST.BLX"), Access::kRead, Share::kExclusive);
    ASSERT_TRUE(switching.is_open());
    NodelistIndex index = OpenNodelistIndex(dir.path());
    EXPECT_FALSE(index.usable);
    EXPECT_EQ(index.status, dos_error::kSharingViolation);
  }
  EXPECT_EQ(Lookup(dir), "Old System");

  // A lookup kept open (a dialog waiting for keys) does not hold up the next list,
  // and reads on in the files it opened.
  NodelistIndex kept = OpenNodelistIndex(dir.path());
  ASSERT_TRUE(WriteList(dir, "New System"));
  EXPECT_EQ(SystemOf(kept), "Old System");
  EXPECT_EQ(Lookup(dir), "New System");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"BLNODE.BLA", "NODELIST.001", "NODELIST.BLX",
                                                  "USERLIST.BLX"}));
}

TEST(NodelistSwitch, TheWriterWaitsForALookupOpeningItsFilesThenChangesThemAll) {
  TempDir dir;
  ASSERT_TRUE(WriteList(dir, "Old System"));
  std::string old_text = dir.Read("NODELIST.001");
  // A lookup between opening the address index and opening the files it names.
  DosFile opening = DosFile::Open(dir.Path("NODELIST.BLX"), Access::kRead, Share::kDenyWrite);
  ASSERT_TRUE(opening.is_open());
  bool written = false;
  std::thread writer([&] { written = WriteList(dir, "New System"); });
  std::string staged = dir.Path("NODELIST.BLX.tmp-" + std::to_string(getpid()));
  for (int i = 0; i < 5000 && access(staged.c_str(), F_OK) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Everything is written and waits: the files in place are all the old ones.
  EXPECT_EQ(dir.Read("NODELIST.001"), old_text);
  opening.Close();
  writer.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(Lookup(dir), "New System");
}

}  // namespace
}  // namespace zpm
