// The one retried open: a held file fails after every attempt, and what a missing file
// does is the caller's visible choice.
#include <gtest/gtest.h>

#include "platform/files/dos_file.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::LockHolder;
using test::TempDir;

// The same missing name goes through all three modes, with kCreate last because it makes the file.
TEST(OpenWithRetries, MissingFileStopsKeepsTryingOrIsCreatedAsAsked) {
  TempDir dir;
  std::string name = dir.Path("MISSING.DAT");
  int error = -1;
  EXPECT_FALSE(OpenWithRetries(name, Access::kRead, Share::kDenyNone, WhenNotFound::kStop, &error)
                   .is_open());
  EXPECT_EQ(error, dos_error::kFileNotFound);
  // Reset so that the code left by the first call cannot satisfy the check after the second.
  error = -1;
  EXPECT_FALSE(
      OpenWithRetries(name, Access::kRead, Share::kDenyNone, WhenNotFound::kKeepTrying, &error)
          .is_open());
  EXPECT_EQ(error, dos_error::kFileNotFound);
  // Checked before kCreate runs: neither of the other modes may leave a file behind.
  EXPECT_FALSE(dir.Exists("MISSING.DAT"));
  DosFile created =
      OpenWithRetries(name, Access::kReadWrite, Share::kDenyWrite, WhenNotFound::kCreate, &error);
  EXPECT_TRUE(created.is_open());
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(dir.Exists("MISSING.DAT"));
}

TEST(OpenWithRetries, FileHeldByAnotherProgramFailsAfterTheAttemptsAndOpensOnceFree) {
  TempDir dir;
  dir.Write("HELD.DAT", "x");
  std::string name = dir.Path("HELD.DAT");
  int error = 0;
  {
    // The inner block bounds the hold: the holder is destroyed at its end, and the open after it
    // must succeed.
    LockHolder holder(name, Access::kReadWrite, Share::kExclusive);
    ASSERT_TRUE(holder.opened());
    for (WhenNotFound mode : {WhenNotFound::kStop, WhenNotFound::kKeepTrying}) {
      EXPECT_FALSE(OpenWithRetries(name, Access::kRead, Share::kDenyWrite, mode, &error).is_open());
      EXPECT_NE(error, 0);
      // A held file must not look like a missing one, or a caller would take the wrong branch.
      // Which other code it gets is left open here.
      EXPECT_NE(error, dos_error::kFileNotFound);
    }
  }
  EXPECT_TRUE(OpenWithRetries(name, Access::kRead, Share::kDenyWrite, WhenNotFound::kStop, &error)
                  .is_open());
  // error still holds the last failure, so 0 here shows that success overwrites it.
  EXPECT_EQ(error, 0);
}

}  // namespace
}  // namespace zpm
