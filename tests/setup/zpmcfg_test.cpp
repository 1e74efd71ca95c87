// The real zpmcfg in a terminal: the usage text, a new configuration, the Import
// command, -C: with a DOS name, the login, the save question and the menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "foundation/config/config_record.h"
#include "foundation/config/new_configuration.h"
#include "foundation/text/crc32.h"
#include "platform/files/dos_path.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_keys.h"
#include "tests/support/tmux_session.h"

namespace zpm::test {
namespace {

// The shell gets the program as $0 and the parameters as "$@", so they need no quoting of their
// own. Its exit status is printed as "errorlevel n" for WaitForErrorlevel, and cat then keeps the
// pane open so that the last screen can still be captured.
std::vector<std::string> ZpmcfgCommand(const std::vector<std::string>& parameters = {}) {
  std::vector<std::string> command = {
      "sh", "-c", "cd \"$ZPMGR\" && \"$0\" \"$@\"; echo \"errorlevel $?\"; exec cat", ZPM_ZPMCFG};
  command.insert(command.end(), parameters.begin(), parameters.end());
  return command;
}

// Returns an empty optional when the line does not appear in time. That compares unequal to any
// number, so the caller's EXPECT_EQ fails without a separate check.
std::optional<int> WaitForErrorlevel(const TmuxSession& session) {
  static const std::regex kLine("errorlevel (\\d+)");
  std::optional<int> level;
  session.WaitFor([&](const std::string& screen) {
    std::smatch match;
    if (!std::regex_search(screen, match, kLine)) return false;
    level = std::stoi(match[1]);
    return true;
  });
  return level;
}

class Zpmcfg : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests need no check of their
    // own.
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    dir_.MakeDir("mgr");
  }
  TmuxSession::Options Options(int columns = 80, int rows = 25) const {
    TmuxSession::Options options;
    options.columns = columns;
    options.rows = rows;
    // ZPMGR is the mgr directory, while drive D is its parent. A file named D:\TEST.MGR therefore
    // lands beside mgr, not in it. TEMP has to agree with DefaultsWithTemp for the byte
    // comparisons to hold.
    options.environment = {
        {"ZPMGR", dir_.Path("mgr")}, {"ZP", ""},          {"TEMP", "/tmp"},
        {"TERM", "xterm-256color"},  {"LANG", "C.UTF-8"}, {"ZPM_DRIVE_D", dir_.path()}};
    return options;
  }
  void WriteConfig(const ConfigRecord& record) const {
    dir_.WriteBytes("mgr/SETUP.MGR", record.raw());
  }
  ConfigRecord Saved() const {
    return ConfigRecord(ByteRecord(kConfigSize, dir_.ReadBytes("mgr/SETUP.MGR")));
  }
  TempDir dir_;
};

ConfigRecord DefaultsWithTemp() {
  // Sets the TEMP that Options gives the program, for the length of this call only.
  ScopedEnv temp("TEMP", "/tmp");
  return DefaultConfiguration();
}

TEST_F(Zpmcfg, UsageText) {
  TmuxSession session(ZpmcfgCommand({"-?"}), Options());
  EXPECT_EQ(WaitForErrorlevel(session), 0);
  // Captured after the errorlevel line has appeared, when the whole usage text is on the screen.
  const std::string pane = session.CapturePane();
  for (const char* line :
       {"ZenoPost Task Manager SETUP 1.00.SW", "Usage:", "  ZPMCFG [command] [switches]",
        "  Import     Import configuration from ZenoPost", "  -C:<file>  Use <file> as SETUP.MGR",
        "  -Notimer   Disable \"Go-back\" timer"}) {
    EXPECT_NE(pane.find(line), std::string::npos) << line << "\n" << pane;
  }
  EXPECT_FALSE(dir_.Exists("mgr/SETUP.MGR"));
}

TEST_F(Zpmcfg, WithoutSetupMgrEscWritesNothing) {
  TmuxSession session(ZpmcfgCommand(), Options());
  ASSERT_TRUE(session.WaitForText("Press ESC to abort or Space to create"));
  session.SendKeys({"Escape"});
  EXPECT_EQ(WaitForErrorlevel(session), 0);
  // An empty directory rules out a leftover lock or semaphore as well as SETUP.MGR.
  EXPECT_TRUE(dir_.List("mgr").empty());
}

TEST_F(Zpmcfg, SpaceAndExitWriteTheDefaultsWithoutAQuestion) {
  TmuxSession session(ZpmcfgCommand(), Options());
  ASSERT_TRUE(session.WaitForText("Press ESC to abort"));
  // Each key waits for the text it should bring up before the next is sent, so no key reaches the
  // wrong screen. Up wraps to the last item, Exit program.
  PressAndExpect(session, "Space", "Main menu");
  PressAndExpect(session, "Up", "Exit program.");
  session.SendKeys({"Enter"});
  EXPECT_EQ(WaitForErrorlevel(session), 0) << session.CapturePane();
  EXPECT_EQ(dir_.ReadBytes("mgr/SETUP.MGR"), DefaultsWithTemp().raw());
  EXPECT_TRUE(dir_.Exists("mgr/SEMAFORE.MGR"));
}

// An installed zpmcfg (here a copy in a "bin" directory) started without ZPMGR in the
// sysop's directory offers SETUP.MGR there, never beside the program.
TEST_F(Zpmcfg, WithoutZpmgrTheHomeIsTheCurrentDirectoryNotTheProgramsOwn) {
  dir_.MakeDir("bin");
  dir_.MakeDir("zpm");
  std::filesystem::copy_file(ZPM_ZPMCFG, dir_.Path("bin/zpmcfg"));
  // Here $0 is the copied program and $1 the directory to start in. Options still sets ZPMGR, so
  // env -u has to remove it for this one command.
  std::vector<std::string> command = {
      "sh", "-c", "cd \"$1\" && env -u ZPMGR \"$0\"; echo \"errorlevel $?\"; exec cat",
      dir_.Path("bin/zpmcfg"), dir_.Path("zpm")};
  TmuxSession session(command, Options());
  ASSERT_TRUE(session.WaitForText("Press ESC to abort or Space to create"))
      << session.CapturePane();
  EXPECT_NE(session.CapturePane().find(dir_.Path("zpm/SETUP.MGR")), std::string::npos)
      << session.CapturePane();
  PressAndExpect(session, "Space", "Main menu");
  PressAndExpect(session, "Up", "Exit program.");
  session.SendKeys({"Enter"});
  EXPECT_EQ(WaitForErrorlevel(session), 0) << session.CapturePane();
  EXPECT_EQ(dir_.ReadBytes("zpm/SETUP.MGR").size(), kConfigSize);
  // The program must still be alone in its directory, with no configuration, lock or semaphore
  // beside it.
  EXPECT_EQ(dir_.List("bin"), std::vector<std::string>{"zpmcfg"});
}

// Two setup programs at once: the second is refused and says why; the first goes on,
// and once it has ended the next one starts.
TEST_F(Zpmcfg, TwoAtOnceTheSecondIsRefused) {
  WriteConfig(DefaultsWithTemp());
  TmuxSession first(ZpmcfgCommand(), Options());
  ASSERT_TRUE(first.WaitForText("Main menu")) << first.CapturePane();
  TmuxSession second(ZpmcfgCommand(), Options());
  // The first session is still at its menu here, and its edit lock is what turns the second away.
  // Status 2 marks a refused configuration.
  EXPECT_EQ(WaitForErrorlevel(second), 2) << second.CapturePane();
  const std::string refusal = second.CapturePane();
  EXPECT_NE(refusal.find("Unable to open '" + UpperAscii(dir_.Path("mgr/SETUP.MGR")) +
                         "': Sharing violation\nanother zpmcfg is editing it\n"),
            std::string::npos)
      << refusal;
  // The first session has to stay usable after the refusal. It opens a sub-menu and leaves without
  // a change, so no save question comes up.
  PressAndExpect(first, "Enter", "Site information");
  PressAndExpect(first, "Escape", "Miscellaneous system options");
  first.SendKeys({"Escape"});
  EXPECT_EQ(WaitForErrorlevel(first), 0) << first.CapturePane();
  TmuxSession third(ZpmcfgCommand(), Options());
  ASSERT_TRUE(third.WaitForText("Main menu")) << third.CapturePane();
  third.SendKeys({"Escape"});
  EXPECT_EQ(WaitForErrorlevel(third), 0) << third.CapturePane();
  // With only SETUP.MGR left, the lock is gone. SEMAFORE.MGR, which appears when the defaults are
  // written, is absent too.
  EXPECT_EQ(dir_.List("mgr"), std::vector<std::string>{"SETUP.MGR"});
}

TEST_F(Zpmcfg, ImportWritesWithoutScreens) {
  ConfigRecord record = DefaultsWithTemp();
  record.Set(cfg::kName, "Kept");
  WriteConfig(record);
  TmuxSession session(ZpmcfgCommand({"import"}), Options());
  // No key is sent, so the errorlevel line can only appear if the import ends by itself.
  EXPECT_EQ(WaitForErrorlevel(session), 0) << session.CapturePane();
  EXPECT_EQ(Saved().Get(cfg::kName), "Kept");
}

TEST_F(Zpmcfg, ConfigSwitchTakesADosName) {
  TmuxSession session(ZpmcfgCommand({"-C:D:\\TEST.MGR"}), Options());
  // The open window shows the name as it was given; the mapping to a host path shows only in where
  // the file ends up.
  ASSERT_TRUE(session.WaitForText("D:\\TEST.MGR")) << session.CapturePane();
  PressAndExpect(session, "Space", "Main menu");
  PressAndExpect(session, "Up", "Exit program.");
  session.SendKeys({"Enter"});
  EXPECT_EQ(WaitForErrorlevel(session), 0);
  EXPECT_EQ(dir_.ReadBytes("TEST.MGR").size(), kConfigSize);
  EXPECT_FALSE(dir_.Exists("mgr/SETUP.MGR"));
}

TEST_F(Zpmcfg, SaveChangesWithYNAndEsc) {
  // In the third case Escape returns from the question to the menu, Up goes to Exit program, Enter
  // asks again and y saves.
  struct Case {
    std::vector<std::string> answer;
    const char* name;
  } cases[] = {{{"y"}, "New"}, {{"n"}, "Old"}, {{"Escape", "Up", "Enter", "y"}, "New"}};
  for (const Case& c : cases) {
    // The file is written anew for each case, since a y in an earlier one leaves New in it.
    ConfigRecord record = DefaultsWithTemp();
    record.Set(cfg::kName, "Old");
    WriteConfig(record);
    TmuxSession session(ZpmcfgCommand(), Options());
    ASSERT_TRUE(session.WaitForText("Main menu"));
    PressAndExpect(session, "Enter", "System data");
    PressAndExpect(session, "Enter", "Site information");
    session.SendKeys({"Enter"});
    session.SendText("New");
    PressAndExpect(session, "Enter", "New ");
    PressAndExpect(session, "Escape", "Site information\n");  // the sub-menu's help line
    PressAndExpect(session, "Escape", "Miscellaneous system options");
    PressAndExpect(session, "Escape", "Save changes? (Y,N)");
    // The named keys each have a text to wait for. A letter answers the question and ends the
    // program, so only the errorlevel line below is awaited after it.
    for (size_t i = 0; i < c.answer.size(); ++i) {
      if (c.answer[i] == "Escape") {
        PressAndExpect(session, "Escape", "Miscellaneous system options");
      } else if (c.answer[i] == "Up") {
        PressAndExpect(session, "Up", "Exit program.");
      } else if (c.answer[i] == "Enter") {
        PressAndExpect(session, "Enter", "Save changes? (Y,N)");
      } else {
        session.SendText(c.answer[i]);
      }
    }
    EXPECT_EQ(WaitForErrorlevel(session), 0) << session.CapturePane();
    EXPECT_EQ(Saved().Get(cfg::kName), c.name);
  }
}

TEST_F(Zpmcfg, MenusWrapBothWays) {
  WriteConfig(DefaultsWithTemp());
  TmuxSession session(ZpmcfgCommand(), Options());
  ASSERT_TRUE(session.WaitForText("Miscellaneous system options"));
  PressAndExpect(session, "Up", "Exit program. Use Alt-Z to temporary shell to DOS");
  PressAndExpect(session, "Down", "Miscellaneous system options");
  // Nothing was changed, so Escape ends the program at once instead of raising the save question.
  PressAndExpect(session, "Escape", "errorlevel 0");
}

// A Supervisor BOSS and a Normal user JOE, both with passwords.
ConfigRecord WithUsers() {
  // BOSS is index 0 and comes first in the login list, so Enter alone picks him and one Down picks
  // JOE. Only the check values of the passwords are stored.
  ConfigRecord record = DefaultsWithTemp();
  const struct {
    const char* name;
    const char* password;
    uint8_t level;
  } users[] = {{"BOSS", "boss", 1}, {"JOE", "joe1", 0}};
  for (int i = 0; i < 2; ++i) {
    FieldRecord user = record.User(i);
    user.Set(user_field::kName, users[i].name);
    user.Set(user_field::kPassword, static_cast<int32_t>(PasswordCheckValue(users[i].password)));
    user.Set(user_field::kAccessLevel, users[i].level);
    record.SetUser(i, user);
  }
  return record;
}

TEST_F(Zpmcfg, LoginAsSupervisorRestrictedUserOrCancel) {
  {
    // Each block writes the users again and has its own session, because JOE's block changes the
    // file.
    WriteConfig(WithUsers());
    TmuxSession session(ZpmcfgCommand(), Options());
    ASSERT_TRUE(session.WaitForText("Press Enter to select the user"));
    PressAndExpect(session, "Enter", "Enter a valid password");
    session.SendText("boss");
    PressAndExpect(session, "Enter", "Main menu");
    session.SendKeys({"Escape"});
    EXPECT_EQ(WaitForErrorlevel(session), 0);
  }
  {
    WriteConfig(WithUsers());
    TmuxSession session(ZpmcfgCommand(), Options());
    ASSERT_TRUE(session.WaitForText("Press Enter to select the user"));
    session.SendKeys({"Down"});
    PressAndExpect(session, "Enter", "Enter a valid password");
    session.SendText("joe1");
    // A Normal user gets this notice with the new password entry where a Supervisor gets the Main
    // menu.
    PressAndExpect(session, "Enter", "Your access level prevents you");
    session.SendText("NewPw");
    PressAndExpect(session, "Enter", "Save changes? (Y,N)");
    session.SendText("Y");
    EXPECT_EQ(WaitForErrorlevel(session), 0);
    // Typed as NewPw but stored as the check value of its upper-case form.
    EXPECT_EQ(static_cast<uint32_t>(Saved().User(1).Get(user_field::kPassword)),
              PasswordCheckValue("NEWPW"));
  }
  {
    WriteConfig(WithUsers());
    TmuxSession session(ZpmcfgCommand(), Options());
    ASSERT_TRUE(session.WaitForText("Press Enter to select the user"));
    session.SendKeys({"Escape"});
    EXPECT_EQ(WaitForErrorlevel(session), 0);
    // Cancelling must leave every byte of the record as it was written.
    EXPECT_EQ(Saved().raw(), WithUsers().raw());
  }
}

TEST_F(Zpmcfg, TheFrameStandsTopLeftAndASmallTerminalIsToldSo) {
  WriteConfig(DefaultsWithTemp());
  TmuxSession session(ZpmcfgCommand({"-notimer"}), Options(60, 20));
  // The expected text stops after the 2, so the last digit of the needed height is left open.
  ASSERT_TRUE(session.WaitForText("Terminal too small: 60 x 20 (needs 80 x 2"))
      << session.CapturePane();
  // The program has to notice the new size and draw its screen without a key. 100 x 30 leaves room
  // around the frame, so the corner check below can tell top-left from centred.
  session.Resize(100, 30);
  ASSERT_TRUE(session.WaitForText("Main menu")) << session.CapturePane();
  std::string pane = session.CapturePane();
  EXPECT_EQ(pane.rfind("\xE2\x95\x92", 0), 0u) << pane;  // ╒ in the top-left corner
  EXPECT_NE(pane.find("ZenoPost Task Manager SETUP 1.00.SW"), std::string::npos);
  PressAndExpect(session, "Escape", "errorlevel 0");
}

TEST_F(Zpmcfg, MonoDrawsWithoutColours) {
  // Matches colour codes 30 to 37 and 40 to 47 and the 256-colour forms 38;5;n and 48;5;n, also
  // behind other attributes, as in ESC[1;34m. Bold or reverse alone, as in ESC[7m, does not match,
  // so mono may still use them.
  static const std::regex kColour("\x1b\\[[0-9;]*(3[0-7]|4[0-7]|[34]8;5;[0-9]+)[;m]");
  WriteConfig(DefaultsWithTemp());
  // The colour run comes first and must match, which shows that the pattern does find colours;
  // without it the mono result would prove nothing.
  for (bool mono : {false, true}) {
    TmuxSession session(
        ZpmcfgCommand(mono ? std::vector<std::string>{"-Mono"} : std::vector<std::string>{}),
        Options());
    ASSERT_TRUE(session.WaitForText("Main menu"));
    EXPECT_EQ(std::regex_search(session.CapturePane(true), kColour), !mono) << mono;
    PressAndExpect(session, "Escape", "errorlevel 0");
  }
}

}  // namespace
}  // namespace zpm::test
