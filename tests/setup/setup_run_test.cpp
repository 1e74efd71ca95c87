// A whole headless run of the setup program: loading or creating SETUP.MGR, the
// save question, the GoBackTimer, the write failures, the menus and the login.
#include <gtest/gtest.h>

#include <string>

#include "foundation/config/config_edit_lock.h"
#include "foundation/config/config_loader.h"
#include "foundation/config/new_configuration.h"
#include "foundation/text/crc32.h"
#include "foundation/ui/ui_keys.h"
#include "platform/files/dos_path.h"
#include "setup/startup/command_line.h"
#include "tests/setup/setup_fixture.h"
#include "tests/support/lock_holder.h"

namespace zpm::test {
namespace {

// Only trailing blanks go; a wholly blank row becomes an empty string.
std::string TrimRow(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The help line at the moment the first Esc is read.
std::string HelpAtEsc(SetupFixture& f, std::string_view keys) {
  // The hook sees Esc before the screen acts on it, so row 25 still belongs to the menu being
  // left. Later Escs are ignored once a text is held. The hook refers to this local string, so f
  // must not run again after the return.
  std::string help;
  f.ui.screen.hooks().key = [&](UiKey& key) {
    if (key == ui_key::kEsc && help.empty()) help = TrimRow(f.Row(25));
  };
  f.Run(keys);
  return help;
}

TEST(SetupCommandLine, SwitchesArePrefixesAndTheTenthParameterIsTheLast) {
  // A parameter has to start with a switch, not equal it: -NOSHADOWS sets no_shadow, and both -C:
  // and -config: take what follows the colon as the file. Case and the leading - or / make no
  // difference, and -bogus is passed over without asking for the usage text.
  SetupOptions o = ParseSetupCommandLine(
      {"import", "-NOSHADOWS", "/notimer", "-mono", "-C:D:\\Test.MGR", "-bogus"});
  EXPECT_TRUE(o.import && o.no_shadow && o.no_timer && o.mono);
  EXPECT_FALSE(o.usage);
  EXPECT_EQ(o.config_file, "D:\\Test.MGR");
  EXPECT_EQ(ParseSetupCommandLine({"-config:/srv/zp/my.mgr"}).config_file, "/srv/zp/my.mgr");
  EXPECT_TRUE(ParseSetupCommandLine({"?"}).usage);
  EXPECT_TRUE(ParseSetupCommandLine({"-?"}).usage);
  // Ten fillers use up the parameters that are looked at, so -notimer in eleventh place has no
  // effect.
  std::vector<std::string> eleven(10, "-x");
  eleven.push_back("-notimer");
  EXPECT_FALSE(ParseSetupCommandLine(eleven).no_timer);
}

TEST(SetupStart, EscAtTheOpenWindowWritesNothing) {
  SetupFixture f;
  SetupEnd end = f.Run("{wait:1}{Esc}");
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_FALSE(f.dir.Exists("SETUP.MGR"));
}

TEST(SetupStart, SpaceThenExitWritesTheDefaultsWithoutAQuestion) {
  SetupFixture f;
  // The run and the DefaultConfiguration() it is compared with must see the same TEMP for the
  // bytes to match.
  ScopedEnv temp("TEMP", "");
  // Space accepts the defaults, Up wraps from the first menu item to Exit program, and Enter
  // leaves.
  SetupEnd end = f.Run("{wait:1} {Up}{Enter}");
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(f.dir.ReadBytes("SETUP.MGR"), DefaultConfiguration().raw());
  EXPECT_TRUE(f.dir.Exists("SEMAFORE.MGR"));
}

TEST(SetupStart, AShortFileOffersTheDefaults) {
  SetupFixture f;
  // Four bytes are far fewer than kConfigSize, so the file is treated like a missing one and Space
  // replaces it with a full record.
  f.dir.Write("SETUP.MGR", "VKS1");
  f.Run("{wait:1} {Esc}");
  EXPECT_EQ(f.dir.ReadBytes("SETUP.MGR").size(), kConfigSize);
}

TEST(SetupStart, AConfigurationHeldByAnotherProgramIsReportedAndLeftAlone) {
  SetupFixture f;
  f.WriteConfig();
  const std::vector<uint8_t> before = f.dir.ReadBytes("SETUP.MGR");
  // The holder has to outlive the run, since its exclusive share is what makes the open fail. The
  // script is empty because the refusal comes before any key is needed.
  LockHolder holder(f.session.config_file, Access::kReadWrite, Share::kExclusive);
  ASSERT_TRUE(holder.opened());
  SetupEnd end = f.Run("");
  EXPECT_EQ(end.exit_code, kConfigurationRefusedExitCode);
  EXPECT_EQ(end.message,
            "Unable to open '" + UpperAscii(f.session.config_file) + "': Sharing violation");
  EXPECT_EQ(f.dir.ReadBytes("SETUP.MGR"), before);
}

TEST(SetupStart, ASecondSetupProgramIsRefusedAndSaysWhy) {
  SetupFixture f;
  f.WriteConfig();
  const std::vector<uint8_t> before = f.dir.ReadBytes("SETUP.MGR");
  // The lock file has to exist before the holder can open it; its name is the one
  // ConfigEditLockName gives for SETUP.MGR. Here SETUP.MGR itself stays free, and the second line
  // of the message tells this case from the one above.
  f.dir.Write(".SETUP.MGR.LCK", "");
  LockHolder other_editor(ConfigEditLockName(f.session.config_file), Access::kRead,
                          Share::kExclusive);
  ASSERT_TRUE(other_editor.opened());
  SetupEnd end = f.Run("");
  EXPECT_EQ(end.exit_code, kConfigurationRefusedExitCode);
  EXPECT_EQ(end.message, "Unable to open '" + UpperAscii(f.session.config_file) +
                             "': Sharing violation\nanother zpmcfg is editing it");
  EXPECT_EQ(f.dir.ReadBytes("SETUP.MGR"), before);
}

// While it runs, other programs see the edit lock and still read SETUP.MGR; afterwards
// nothing of the lock is left.
TEST(SetupStart, ARunHoldsTheEditLockAndLeavesTheFileToItsReaders) {
  for (bool existing : {true, false}) {
    SetupFixture f;
    if (existing) f.WriteConfig();
    bool edited = false;
    bool readable = false;
    // The hook runs at each key, so both flags end up describing the last one, Esc at the main
    // menu. Without a file readable must be false even there: the defaults accepted with Space are
    // not on disk until the run ends.
    f.ui.screen.hooks().key = [&](UiKey&) {
      edited = ConfigBeingEdited(f.session.config_file);
      ConfigRecord record;
      readable = ReadConfiguration(f.session.config_file, LoadForm::kReload, record).ok;
    };
    // Main menu and Esc; without a file, Space at the "Open" window first.
    f.Run(existing ? "{Esc}" : "{wait:1} {Esc}");
    EXPECT_TRUE(edited) << existing;
    EXPECT_EQ(readable, existing);
    // The lock's name starts with a dot, so a leftover would show up here.
    for (const std::string& name : f.dir.List()) EXPECT_NE(name.front(), '.') << name;
  }
}

TEST(SetupStart, ImportWritesTheRecordWithoutScreens) {
  SetupFixture f;
  f.WriteConfig([](ConfigRecord& r) { r.Set(cfg::kName, "Before"); });
  SetupOptions import;
  import.import = true;
  // No keys are scripted, so the import has to finish without asking anything.
  SetupEnd end = f.Run("", import);
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(f.Saved().Get(cfg::kName), "Before");
}

// Changes Name on Site information, then leaves the main menu with the answer.
class SaveQuestion : public testing::Test {
 protected:
  void SetUp() override {
    f_.WriteConfig([](ConfigRecord& r) { r.Set(cfg::kName, "Old"); });
  }
  // Two Enters open System data and Site information, the third opens Name, and the fourth ends
  // the entry. The two Escs go back to the main menu, so a further Esc from the test is what
  // raises the question.
  static constexpr const char* kEdit = "{Enter}{Enter}{wait:1}{Enter}New{Enter}{Esc}{Esc}";
  SetupFixture f_;
};

TEST_F(SaveQuestion, YSavesNDropsEscReturnsToTheMenu) {
  // In the fourth case the second Esc drops the question, Up wraps to Exit program, Enter asks
  // again and Y saves. In the fifth a third Esc asks again and N discards the edit.
  struct Case {
    const char* answer;
    const char* name;
  } cases[] = {{"{Esc}Y", "New"},
               {"{Esc}y", "New"},
               {"{Esc}N", "Old"},
               {"{Esc}{Esc}{Up}{Enter}Y", "New"},
               {"{Esc}{Esc}{Esc}N", "Old"}};
  for (const Case& c : cases) {
    // A new fixture for each case, because an earlier answer changes both the file and the
    // session's record.
    SetupFixture f;
    f.WriteConfig([](ConfigRecord& r) { r.Set(cfg::kName, "Old"); });
    SetupEnd end = f.Run(std::string(kEdit) + c.answer);
    EXPECT_EQ(end.exit_code, 0) << c.answer;
    EXPECT_EQ(f.Saved().Get(cfg::kName), c.name) << c.answer;
  }
}

TEST_F(SaveQuestion, UndoneChangesAreNoChanges) {
  // Name goes from Old to New and back, so the record equals the loaded one when the third Esc
  // leaves the main menu.
  SetupEnd end = f_.Run("{Enter}{Enter}{wait:1}{Enter}New{Enter}{Enter}Old{Enter}{Esc}{Esc}{Esc}");
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(f_.Saved().Get(cfg::kName), "Old");
}

TEST_F(SaveQuestion, TheGoBackTimerLeavesEveryScreenAndSaysYes) {
  // No key after the edit: the screen, the sub-menu and the main menu each time out
  // after a minute, and the question takes the silence as Y.
  SetupEnd end = f_.Run("{Enter}{Enter}{wait:1}{Enter}New{Enter}");
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(f_.Saved().Get(cfg::kName), "New");
}

TEST_F(SaveQuestion, NotimerKeepsTheMenuOpen) {
  // After the one Enter there is neither a key nor a timer to close the menu, so RunSetup is
  // expected to throw rather than return.
  f_.session.no_timer = true;
  f_.ui.keyboard.Type("{Enter}");
  EXPECT_THROW(RunSetup(f_.session, {}), std::runtime_error);
}

TEST(SetupWrite, AFileThatCannotBeCreatedEndsWithTheMessageAndCodeOne) {
  SetupFixture f;
  // The parent directory does not exist, and the run must not create it either.
  f.session.config_file = f.dir.path() + "/missing/SETUP.MGR";
  std::string shown;
  // The message comes after the last scripted key, so a key hook would miss it. The idle hook
  // looks at row 10 and keeps the first sighting.
  f.ui.screen.hooks().idle = [&] {
    if (shown.empty() && f.Row(10).find("Unable to create") != std::string::npos) {
      shown = f.Row(10);
    }
  };
  SetupEnd end = f.Run("{wait:1} {Esc}");
  EXPECT_EQ(end.exit_code, 1);
  EXPECT_NE(
      shown.find("Unable to create '" + UpperAscii(f.session.config_file) + "': Access denied"),
      std::string::npos)
      << shown;
  EXPECT_FALSE(f.dir.Exists("missing"));
}

TEST(SetupMenus, UpAndDownWrapInTheMainMenu) {
  SetupFixture f;
  f.WriteConfig();
  // Up from the first item lands on the last; Up and Down together come back to the first. Each
  // script gets its own fixture.
  EXPECT_EQ(HelpAtEsc(f, "{Up}{Esc}"), "Exit program. Use Alt-Z to temporary shell to DOS");
  SetupFixture g;
  g.WriteConfig();
  EXPECT_EQ(HelpAtEsc(g, "{Up}{Down}{Esc}"), "Miscellaneous system options");
}

TEST(SetupMenus, InformationShowsTheVersion) {
  SetupFixture f;
  f.WriteConfig();
  std::string row;
  // The search stops at the major version digit so that a wrong version is still captured and
  // shown in the failure.
  f.ui.screen.hooks().idle = [&] {
    if (row.empty() && f.Row(8).find("ZenoPost Task Manager 1") != std::string::npos) {
      row = TrimRow(f.Row(8));
    }
  };
  f.Run("{Up}{Up}{Enter} {Esc}");
  EXPECT_NE(row.find("ZenoPost Task Manager 1.00.SW"), std::string::npos);
}

// A Supervisor BOSS with a password and a Normal user JOE with one.
class SetupLogin : public testing::Test {
 protected:
  void SetUp() override {
    f_.WriteConfig([](ConfigRecord& r) {
      AddUser(r, 0, "BOSS", "boss", 1);
      AddUser(r, 1, "JOE", "joe1", 0);
    });
  }
  // The record takes the check value, not the text. PasswordCheckValue ignores case, which is why
  // "boss" here can be compared with "BOSS" later. The changed user has to be put back with
  // SetUser.
  static void AddUser(ConfigRecord& r, int index, const char* name, const char* password,
                      uint8_t level) {
    FieldRecord user = r.User(index);
    user.Set(user_field::kName, name);
    user.Set(user_field::kPassword, static_cast<int32_t>(PasswordCheckValue(password)));
    user.Set(user_field::kAccessLevel, level);
    r.SetUser(index, user);
  }
  // The field is signed while check values are unsigned, so the cast keeps values with the top bit
  // set comparable.
  uint32_t SavedPassword(int index) {
    return static_cast<uint32_t>(f_.Saved().User(index).Get(user_field::kPassword));
  }
  SetupFixture f_;
};

TEST_F(SetupLogin, TheSupervisorReachesTheMenus) {
  const std::vector<uint8_t> before = f_.dir.ReadBytes("SETUP.MGR");
  std::string help = HelpAtEsc(f_, "{wait:1}{Enter}boss{Enter}{wait:1}{Esc}");
  EXPECT_EQ(help, "Miscellaneous system options");
  EXPECT_EQ(f_.dir.ReadBytes("SETUP.MGR"), before);
}

TEST_F(SetupLogin, ARestrictedUserChangesOnlyTheOwnPassword) {
  // Down selects JOE. After his password he gets the new password entry instead of the menus, and
  // Y answers the save question.
  SetupEnd end = f_.Run("{wait:1}{Down}{Enter}joe1{Enter}{wait:1}NewPw{Enter}Y");
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(SavedPassword(1), PasswordCheckValue("NEWPW"));
  EXPECT_EQ(SavedPassword(0), PasswordCheckValue("BOSS"));
}

TEST_F(SetupLogin, AnEmptyNewPasswordRemovesIt) {
  f_.Run("{wait:1}{Down}{Enter}joe1{Enter}{wait:1}{Enter}Y");
  // Zero is the stored form of having no password.
  EXPECT_EQ(SavedPassword(1), 0u);
}

TEST_F(SetupLogin, CancelEndsWithoutWriting) {
  const std::vector<uint8_t> before = f_.dir.ReadBytes("SETUP.MGR");
  // Esc at the user list ends the run normally, with exit code 0.
  SetupEnd end = f_.Run("{wait:1}{Esc}");
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(f_.dir.ReadBytes("SETUP.MGR"), before);
}

}  // namespace
}  // namespace zpm::test
