// A staged replacement appears only on Commit, whole; one never committed leaves the
// old file and no temporary behind.
#include <gtest/gtest.h>

#include "platform/dos_file.h"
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

}  // namespace
}  // namespace zpm
