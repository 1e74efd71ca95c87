// A staged replacement appears only on Commit, whole; one never committed leaves the
// old file and no temporary behind. A set of them changes together or not at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "platform/files/dos_file.h"
#include "platform/files/replacement_set.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(StagedReplacement, TheFileChangesOnlyOnCommitAndAnAbandonedOneLeavesNoTrace) {
  test::TempDir dir;
  dir.Write("INDEX.BLX", "old");
  {
    StagedReplacement staged;
    ASSERT_TRUE(staged.Stage(dir.Path("INDEX.BLX"), Bytes("abandoned")));
    EXPECT_EQ(dir.Read("INDEX.BLX"), "old");
  }
  EXPECT_EQ(dir.List(), std::vector<std::string>{"INDEX.BLX"});
  StagedReplacement staged;
  ASSERT_TRUE(staged.Stage(dir.Path("INDEX.BLX"), Bytes("new")));
  EXPECT_EQ(dir.Read("INDEX.BLX"), "old");
  int error = -1;
  EXPECT_TRUE(staged.Commit(&error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(dir.Read("INDEX.BLX"), "new");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"INDEX.BLX"});
  EXPECT_FALSE(staged.Commit(&error));  // nothing staged any more
  EXPECT_FALSE(StagedReplacement().Stage(dir.Path("missing/INDEX.BLX"), Bytes("x"), &error));
  EXPECT_EQ(error, dos_error::kPathNotFound);
}

TEST(ReplacementSet, EveryFileChangesOnCommitAndAFailedRenamePutsTheOthersBack) {
  test::TempDir dir;
  dir.Write("NODELIST.107", "old text");
  dir.Write("NODELIST.BLX", "old index");
  {
    ReplacementSet set;
    dir.Write("ZPMNLC.T01", "new text");
    set.Add(dir.Path("ZPMNLC.T01"), dir.Path("NODELIST.107"));
    ASSERT_TRUE(set.Stage(dir.Path("USERLIST.BLX"), Bytes("new names")));
    ASSERT_TRUE(set.Stage(dir.Path("NODELIST.BLX"), Bytes("new index")));
    ASSERT_TRUE(set.Sync());
    EXPECT_EQ(dir.Read("NODELIST.107"), "old text");  // nothing moves before Commit
    // The last file's temporary vanishes: its rename fails after the others were done.
    std::remove(dir.Path("NODELIST.BLX.tmp-" + std::to_string(getpid())).c_str());
    int error = 0;
    EXPECT_FALSE(set.Commit(&error));
    EXPECT_EQ(error, dos_error::kFileNotFound);
    EXPECT_EQ(dir.Read("NODELIST.107"), "old text");
    EXPECT_EQ(dir.Read("NODELIST.BLX"), "old index");
    EXPECT_FALSE(dir.Exists("USERLIST.BLX"));
  }
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"NODELIST.107", "NODELIST.BLX"}));
  {
    ReplacementSet set;
    dir.Write("ZPMNLC.T01", "new text");
    set.Add(dir.Path("ZPMNLC.T01"), dir.Path("NODELIST.107"));
    ASSERT_TRUE(set.Stage(dir.Path("NODELIST.BLX"), Bytes("new index")));
    EXPECT_FALSE(set.Commit());  // not synced yet
    ASSERT_TRUE(set.Sync());
    ASSERT_TRUE(set.Commit());
  }
  EXPECT_EQ(dir.Read("NODELIST.107"), "new text");
  EXPECT_EQ(dir.Read("NODELIST.BLX"), "new index");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"NODELIST.107", "NODELIST.BLX"}));
}

}  // namespace
}  // namespace zpm
