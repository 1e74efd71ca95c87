/*
 * Runs EditPath with scripted keys on a headless screen and checks the key it returns, the path
 * left in the caller's string and the directories found on disk. ZP points at a fresh temporary
 * directory, so "$[ZP]\\NEW\\DEEP" stands for NEW/DEEP below it while the string itself keeps the
 * macro. Text that matters during the call is copied by a key hook, which has to be set before
 * EditPath starts.
 */
#include "setup/screens/path_field.h"

#include <gtest/gtest.h>

#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::ScopedEnv;
using test::ScreenFixture;
using test::TempDir;

class PathFieldTest : public ::testing::Test, public ScreenFixture {
 protected:
  // The text of the question row whenever the given key is read.
  void WatchRow(int row, UiKey on_key) {
    // One entry is added for each matching key, so a size of 1 also shows that the key was read
    // just once.
    screen.hooks().key = [this, row, on_key](UiKey& key) {
      if (key == on_key) seen_.push_back(ReadRowText(screen, 26, row, 55));
    };
  }
  TempDir dir_;
  // Needs dir_ declared above it: members are initialised in order of declaration.
  ScopedEnv zp_{"ZP", dir_.path()};
  std::vector<std::string> seen_;
};

TEST_F(PathFieldTest, YesCreatesEveryLevelAndKeepsTheMacro) {
  std::string path = "$[ZP]\\NEW\\DEEP";
  WatchRow(11, 'y');
  keyboard.Type("{Enter}y");
  EXPECT_EQ(EditPath(screen, 17, 8, 40, path_screen::kPathnames, "help", path), ui_key::kEnter);
  EXPECT_EQ(path, "$[ZP]\\NEW\\DEEP");
  EXPECT_TRUE(dir_.Exists("NEW/DEEP"));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_NE(seen_[0].find("Create directory? (Y/N)"), std::string::npos);
  EXPECT_EQ(ReadRowText(screen, 1, 25, 4), "help");
  EXPECT_EQ(ReadRowText(screen, 67, 6, 77), " Pathnames ");
}

TEST_F(PathFieldTest, ExistingDirectoriesAndUncheckedKindsPassAtOnce) {
  dir_.MakeDir("IN");
  dir_.MakeDir("LOGS");
  struct Case {
    int kind;
    const char* path;
  } cases[] = {{path_screen::kPathnames, "$[ZP]\\IN"},
               {path_screen::kFilenames, "$[ZP]\\LOGS\\ZPMGR.LOG"},
               {path_screen::kNoCheck, "$[ZP]\\MISSING"},
               {path_screen::kPathnames, ""}};
  for (const Case& c : cases) {
    std::string path = c.path;
    keyboard.Type("{Enter}");
    EXPECT_EQ(EditPath(screen, 17, 8, 40, c.kind, "", path), ui_key::kEnter) << c.path;
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(keyboard.pending_keys(), 0) << c.path;
  }
  EXPECT_FALSE(dir_.Exists("MISSING"));
}

TEST_F(PathFieldTest, NoEditsAgainAndEscGivesBackTheOldPath) {
  std::string path = "$[ZP]\\OLD";
  // The field grows to $[ZP]\OLD\NEW and n declines the directory; the last Esc must still drop
  // the typed \NEW.
  keyboard.Type("{End}\\NEW{Enter}n{Enter}{Esc}");
  EXPECT_EQ(EditPath(screen, 17, 8, 40, path_screen::kPathnames, "", path), ui_key::kEsc);
  EXPECT_EQ(screen.last_field_key(), ui_key::kEsc);
  EXPECT_EQ(path, "$[ZP]\\OLD");
  EXPECT_TRUE(dir_.List().empty());
  EXPECT_EQ(keyboard.pending_keys(), 0);
}

TEST_F(PathFieldTest, AFailedCreateIsReportedAndTheFieldReopens) {
  // FILE is a plain file, so no directory can be made below it.
  dir_.Write("FILE", "x");
  std::string path = "$[ZP]\\FILE\\SUB";
  WatchRow(11, ' ');
  keyboard.Type("{Enter}y {Esc}");
  EXPECT_EQ(EditPath(screen, 17, 8, 40, path_screen::kPathnames, "", path), ui_key::kEsc);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_NE(seen_[0].find("Unable to create directory"), std::string::npos);
  EXPECT_EQ(path, "$[ZP]\\FILE\\SUB");
}

}  // namespace
}  // namespace zpm
