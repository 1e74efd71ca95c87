// The setup program's edit lock beside SETUP.MGR: one editor at a time, readers never
// kept out of the file, nothing left behind.
#include "foundation/config/config_edit_lock.h"

#include <gtest/gtest.h>

#include "foundation/config/config_loader.h"
#include "foundation/config/new_configuration.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::LockHolder;
using test::TempDir;

// Checks that the edit lock admits one editor, leaves readers alone and cleans up after itself.
// The tests take the lock through ConfigEditLock, or hold its companion file with LockHolder to
// play another program, and then ask ConfigBeingEdited and a further Take for their view. Inner
// scopes matter: leaving one destroys the lock, and the checks after it rely on that release.
TEST(ConfigEditLock, OneEditorAtATimeWhileReadersGoOnReadingTheFile) {
  TempDir dir;
  dir.WriteBytes("SETUP.MGR", DefaultConfiguration().raw());
  const std::string file = dir.Path("SETUP.MGR");
  {
    // Starts at a value that is not success, so the later check for 0 proves that Take wrote it.
    int error = -1;
    ConfigEditLock editor = ConfigEditLock::Take(dir.Path("setup.mgr"), &error);
    ASSERT_TRUE(editor.held());
    EXPECT_EQ(error, 0);
    // Any spelling of the name meets the same lock.
    EXPECT_TRUE(ConfigBeingEdited(file));
    ConfigEditLock second = ConfigEditLock::Take(file, &error);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(error, dos_error::kSharingViolation);
    ConfigRecord record;
    for (LoadForm form : {LoadForm::kStartup, LoadForm::kReload}) {
      EXPECT_TRUE(ReadConfiguration(file, form, record).ok);
    }
  }
  // The companion file went away with the lock; the configuration itself stays.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"SETUP.MGR"});
  EXPECT_FALSE(ConfigBeingEdited(file));
  EXPECT_TRUE(ConfigEditLock::Take(file).held());
}

TEST(ConfigEditLock, AnotherProgramsLockCountsAndAFileLeftBehindDoesNot) {
  TempDir dir;
  const std::string file = dir.Path("SETUP.MGR");
  // The file alone is no lock; what counts is that somebody holds it open.
  dir.Write(".SETUP.MGR.LCK", "");  // an editor that was killed
  EXPECT_FALSE(ConfigBeingEdited(file));
  {
    LockHolder other_editor(ConfigEditLockName(file), Access::kRead, Share::kExclusive);
    ASSERT_TRUE(other_editor.opened());
    EXPECT_TRUE(ConfigBeingEdited(file));
    int error = 0;
    EXPECT_FALSE(ConfigEditLock::Take(file, &error).held());
    EXPECT_EQ(error, dos_error::kSharingViolation);
  }
  EXPECT_TRUE(ConfigEditLock::Take(file).held());
  // Taking the lock reused the abandoned file and releasing it removed that too. No SETUP.MGR was
  // made here, so nothing remains.
  EXPECT_TRUE(dir.List().empty());
}

TEST(ConfigEditLock, TheCompanionIsHiddenBesideTheFileAndNeedsItsDirectory) {
  // The directory part keeps its spelling; just the file name is upper-cased, with either kind of
  // separator.
  EXPECT_EQ(ConfigEditLockName("C:\\ZPM\\setup.mgr"), "C:\\ZPM\\.SETUP.MGR.LCK");
  EXPECT_EQ(ConfigEditLockName("/srv/zpm/My.cfg"), "/srv/zpm/.MY.CFG.LCK");
  TempDir dir;
  int error = 0;
  EXPECT_FALSE(ConfigEditLock::Take(dir.Path("none/SETUP.MGR"), &error).held());
  EXPECT_EQ(error, dos_error::kPathNotFound);
}

}  // namespace
}  // namespace zpm
