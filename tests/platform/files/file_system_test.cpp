// The host file-system wall: what a path names, removing files, making directories
// and going back to a saved directory.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files/dos_file.h"
#include "platform/files/file_operations.h"
#include "platform/files/file_status.h"
#include "platform/files/working_directory.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::TempDir;

TEST(FileStatus, TellsFilesDirectoriesDevicesAndMissingNamesApart) {
  TempDir dir;
  dir.Write("file", "x");
  EXPECT_EQ(KindOfFile(dir.Path("file")), FileKind::kRegular);
  EXPECT_EQ(KindOfFile(dir.path()), FileKind::kDirectory);
  EXPECT_EQ(KindOfFile("/dev/null"), FileKind::kDevice);
  EXPECT_EQ(KindOfFile(dir.Path("missing")), FileKind::kMissing);
  EXPECT_FALSE(MayExecute(dir.Path("file")));
  EXPECT_TRUE(MayCreateFilesIn(dir.path()));
}

TEST(FileOperations, RemovingSucceedsWhenTheFileIsGoneAfterwards) {
  TempDir dir;
  dir.Write("file", "x");
  EXPECT_TRUE(RemoveFile(dir.Path("file")));
  EXPECT_FALSE(dir.Exists("file"));
  EXPECT_TRUE(RemoveFile(dir.Path("file")));  // never there: nothing to report
  dir.MakeDir("sub");
  EXPECT_FALSE(RemoveFile(dir.Path("sub")));  // a directory is no file to remove
  EXPECT_TRUE(MakeDirectory(dir.Path("made")));
  EXPECT_FALSE(MakeDirectory(dir.Path("made")));
  EXPECT_EQ(KindOfFile(dir.Path("made")), FileKind::kDirectory);
}

// What a lock file's taker checks: the file it locked is still the one the name names.
TEST(FileOperations, AnOpenFileIsNamedByItsNameUntilItIsReplacedOrRemoved) {
  TempDir dir;
  dir.Write("LOCK", "");
  dir.Write("OTHER", "");
  DosFile file = DosFile::Open(dir.Path("lock"), Access::kRead, Share::kDenyNone);
  ASSERT_TRUE(file.is_open());
  EXPECT_TRUE(file.IsNamedBy(dir.Path("LOCK")));
  EXPECT_FALSE(file.IsNamedBy(dir.Path("OTHER")));
  ASSERT_TRUE(RenameFile(dir.Path("OTHER"), dir.Path("LOCK")));
  EXPECT_FALSE(file.IsNamedBy(dir.Path("LOCK")));
  ASSERT_TRUE(RemoveFile(dir.Path("LOCK")));
  EXPECT_FALSE(file.IsNamedBy(dir.Path("LOCK")));
  EXPECT_FALSE(DosFile().IsNamedBy(dir.Path("LOCK")));
}

TEST(SavedDirectory, RestoreReportsWhetherTheOldDirectoryCouldBeEnteredAgain) {
  TempDir dir;
  dir.MakeDir("gone");
  dir.MakeDir("other");
  SavedDirectory outer;
  ASSERT_TRUE(ChangeToHostDirectory(dir.Path("gone")));
  {
    SavedDirectory saved;
    ASSERT_TRUE(ChangeToHostDirectory(dir.Path("other")));
    EXPECT_TRUE(saved.Restore());
    EXPECT_EQ(CurrentDirectory(), dir.Path("gone"));
  }
  {
    SavedDirectory saved;
    ASSERT_TRUE(ChangeToHostDirectory(dir.Path("other")));
    ::rmdir(dir.Path("gone").c_str());
    EXPECT_FALSE(saved.Restore());
    EXPECT_EQ(CurrentDirectory(), dir.Path("other"));
  }
  EXPECT_FALSE(ChangeToHostDirectory(dir.Path("gone")));
  EXPECT_TRUE(outer.Restore());
}

}  // namespace
}  // namespace zpm
