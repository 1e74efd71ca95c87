// The real zpmcfg's System users and Function keys: a password kept on Esc and on a
// verification that does not match, stored as the check value of its upper-case form
// and accepted at the next login typed in lower case; Shift-F12, F1, F11 and the other
// function keys choosing their entries, and a long program title cut in the list.
#include <gtest/gtest.h>

#include "foundation/config/config_record.h"
#include "foundation/text/crc32.h"
#include "tests/setup/zpmcfg_tmux.h"

namespace zpm::test {
namespace {

std::vector<uint8_t> LittleEndian(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

TEST(ZpmcfgUsers, APasswordSurvivesEscAndAMismatchAndLogsInTypedInLowerCase) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ZpmcfgOnDefaults home;
  {
    TmuxSession session(ZpmcfgCommand(), home.Options());
    ASSERT_TRUE(session.WaitForText("Main menu")) << session.CapturePane();
    ASSERT_TRUE(PressSteps(session, ToSystemUsers()));
    ASSERT_TRUE(PressSteps(session, MakeSupervisor(3, "Fred Sysop", "secret")));
    ASSERT_TRUE(PressSteps(session, {{"Up", kPasswordHelp},
                                     // Esc at the new password keeps it.
                                     {"Enter", kNewPassword},
                                     {"Escape", kPasswordHelp},
                                     // So does a verification that does not match.
                                     {"Enter", kNewPassword},
                                     Typed("other"),
                                     {"Enter", kVerifyPassword},
                                     Typed("othre"),
                                     {"Enter", "Passwords do not match"},
                                     Gone("Space", "Passwords do not match"),
                                     {"Escape", kUserList}}));
    EXPECT_TRUE(session.WaitForText(" 3   Fred Sysop")) << session.CapturePane();
    ASSERT_EQ(SaveFromSubMenuScreen(session, kUserList, kSystemDataMenu), 0)
        << session.CapturePane();
  }
  const size_t user = cfg::kSystemUsersOffset + 2 * kUserEntrySize;
  EXPECT_EQ(FileBytes(home.dir, "mgr/SETUP.MGR", user, 11), Counted("Fred Sysop"));
  EXPECT_EQ(FileBytes(home.dir, "mgr/SETUP.MGR", user + 36, 5), [] {
    std::vector<uint8_t> bytes = LittleEndian(PasswordCheckValue("SECRET"));
    bytes.push_back(1);  // Supervisor
    return bytes;
  }());
  // With a Supervisor's password stored, zpmcfg asks for it: a wrong one returns to
  // the list, the right one in lower case opens the Main menu.
  TmuxSession login(ZpmcfgCommand(), home.Options());
  ASSERT_TRUE(login.WaitForText("Press Enter to select the user")) << login.CapturePane();
  EXPECT_TRUE(PressSteps(login, {{"Enter", "Enter a valid password"},
                                 Typed("oops"),
                                 Gone("Enter", "Enter a valid password"),
                                 {"Enter", "Enter a valid password"},
                                 Typed("secret"),
                                 {"Enter", "Main menu"}}));
}

TEST(ZpmcfgFunctionKeys, EachFunctionKeyChoosesItsEntryAndTheListCutsLongTitles) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ZpmcfgOnDefaults home;
  const std::string title = "Pack and reindex all message bases.";  // 35 characters
  TmuxSession session(ZpmcfgCommand(), home.Options());
  ASSERT_TRUE(session.WaitForText("Main menu")) << session.CapturePane();
  ASSERT_TRUE(PressSteps(session, ToFunctionKeys()));
  // tmux sends Shift-F12 as ESC [ 2 4 ; 2 ~, which the terminal layer reads as scan
  // code 88h; F1 is a key to change here, not the documentation.
  ASSERT_TRUE(PressSteps(session, {{"S-F12", " Shift-F12 \xE2\x95\x95"},
                                   {"Enter", kEditedField},
                                   Typed(title),
                                   Gone("Enter", kEditedField),
                                   {"Escape", kFunctionKeyList},
                                   {"F1", " F1 \xE2\x95\x95"},
                                   {"Escape", kFunctionKeyList}}));
  // The keys a plain BIOS read would not see, as tmux sends them.
  for (const char* key : {"F11", "F12", "S-F1", "S-F11"}) {
    std::string name = key[0] == 'S' ? std::string("Shift-") + (key + 2) : key;
    ASSERT_TRUE(
        PressSteps(session, {{key, " " + name + " \xE2\x95\x95"}, {"Escape", kFunctionKeyList}}));
  }
  EXPECT_TRUE(session.WaitForText("F12                               Shift-F12 " +
                                  title.substr(0, 29) + " \xE2\x94\x82"))
      << session.CapturePane();
  ASSERT_TRUE(PressSteps(session, {{"S-F12", " Shift-F12 \xE2\x95\x95"}}));
  EXPECT_TRUE(session.WaitForText("Program title      " + title)) << session.CapturePane();
  ASSERT_TRUE(PressSteps(session, {{"Escape", kFunctionKeyList}}));
  ASSERT_EQ(SaveFromSubMenuScreen(session, kFunctionKeyList, kMiscellaneousMenu), 0)
      << session.CapturePane();
  EXPECT_EQ(FileBytes(home.dir, "mgr/SETUP.MGR", cfg::FunctionKey(23).offset, 36), Counted(title));
  EXPECT_EQ(FileBytes(home.dir, "mgr/SETUP.MGR", cfg::FunctionKey(0).offset, 1),
            std::vector<uint8_t>{0});
}

}  // namespace
}  // namespace zpm::test
