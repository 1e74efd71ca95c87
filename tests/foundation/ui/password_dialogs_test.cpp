/*
 * Exercises the login list, the password prompt and the password change with scripted keys. The
 * login tests build a ConfigRecord from a short user table, pass it to PickUser and compare the
 * returned UserPick; the others work on a check value or a string. Beside the result they look at
 * what the dialogs leave behind: open windows, screen cells, cursor, speaker signals and time
 * spent. What is visible only while a dialog is open is captured in the key hook, since the
 * dialogs have closed by the time the call returns.
 */
#include "foundation/ui/password_dialogs.h"

#include <gtest/gtest.h>

#include "foundation/text/crc32.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "tests/support/screen_fixture.h"

namespace zpm {
namespace {

using test::ScreenFixture;

// The user list discards keys typed ahead, so scripted keys arrive a moment later.
constexpr const char* kAfterFlush = "{wait:10}";

struct TestUser {
  const char* name;
  const char* password;
  uint8_t level;
};

// Fills the user slots from 0 upward in the order of the list, so an empty name in the list makes
// a gap in the record. The password itself is not stored, only its check value, and the cast to a
// signed field keeps the bits. A UserPick counts from 1, so the user in slot 1 is picked as 2.
ConfigRecord RecordWith(std::initializer_list<TestUser> users) {
  ConfigRecord record;
  int i = 0;
  for (const TestUser& u : users) {
    FieldRecord entry(kUserEntrySize);
    entry.Set(user_field::kName, u.name);
    entry.Set(user_field::kPassword, static_cast<int32_t>(PasswordCheckValue(u.password)));
    entry.Set(user_field::kAccessLevel, u.level);
    record.SetUser(i++, entry);
  }
  return record;
}

class PasswordDialogsTest : public ::testing::Test, public ScreenFixture {
 protected:
  // Normal, Supervisor, Remote, and an empty slot before a guest without password.
  ConfigRecord record_ = RecordWith({{"Norma Normal", "norm", 0},
                                     {"Sam Super", "boss", 1},
                                     {"Rita Remote", "far", 2},
                                     {"", "", 0},
                                     {"Guest", "", 0}});
};

TEST_F(PasswordDialogsTest, NoLoginWithoutAGuardedSupervisor) {
  // The first record has no user of level 1. The second has two, but Sue has no password, and one
  // such entry is enough to do away with the login. Both give a default UserPick.
  const ConfigRecord none = RecordWith({{"Norma", "norm", 0}, {"Rita", "far", 2}});
  const ConfigRecord open = RecordWith({{"Sam", "boss", 1}, {"Sue", "", 1}});
  FillPattern();
  const std::vector<Cell> before = buffer.cells();
  for (const ConfigRecord* record : {&none, &open}) {
    for (PickMode mode : {PickMode::kManager, PickMode::kSetup}) {
      EXPECT_EQ(PickUser(screen, mode, 0, *record), UserPick{});
    }
  }
  // PickUser must return before it draws or sleeps, not open the list and close it again.
  EXPECT_EQ(buffer.cells(), before);
  EXPECT_EQ(clock.slept_ms(), 0);
}

// The second member of the pick tells whether the user is restricted, which depends on the
// required level: Rita with level 2 is restricted for 0 but not for 1, Norma with level 0 for 0
// and 1 but not for 2. Up from the first row wraps to Guest, who is picked as 5 although fourth in
// the list, since the number is that of the slot. BOSS shows that case does not matter in a
// password.
TEST_F(PasswordDialogsTest, PickedUsersAndTheirRestriction) {
  struct Case {
    const char* script;
    int required;
    UserPick pick;
  } cases[] = {
      {"{Enter}norm{Enter}", 0, {false, true, 1}},
      {"{Down}{Enter}BOSS{Enter}", 0, {false, false, 2}},
      {"{Up}{Up}{Enter}far{Enter}", 0, {false, true, 3}},
      {"{Up}{Up}{Enter}far{Enter}", 1, {false, false, 3}},
      {"{Enter}norm{Enter}", 1, {false, true, 1}},
      {"{Enter}norm{Enter}", 2, {false, false, 1}},
      {"{Up}{Enter}", 0, {false, true, 5}},  // no password: no field
  };
  for (PickMode mode : {PickMode::kManager, PickMode::kSetup}) {
    for (const Case& c : cases) {
      keyboard.Type(std::string(kAfterFlush) + c.script);
      EXPECT_EQ(PickUser(screen, mode, c.required, record_), c.pick) << c.script;
      EXPECT_EQ(keyboard.pending_keys(), 0) << c.script;
      EXPECT_EQ(screen.windows().size(), 0);
      EXPECT_EQ(speaker.signals(), 0);
    }
  }
}

TEST_F(PasswordDialogsTest, WrongPasswordOrEscReturnsToTheListWithASweep) {
  // Waiting keys are discarded at each return to the list too, so every round needs its own pause.
  keyboard
      .Type("{wait:10}{Enter}wrong{Enter}")  // wrong password
      .Type("{wait:10}{Enter}{Esc}")         // Esc in the password field
      .Type("{wait:10}{Down}{Enter}boss{Enter}");
  EXPECT_EQ(PickUser(screen, PickMode::kManager, 0, record_), (UserPick{false, false, 2}));
  // The wrong password and the Esc give one signal each and sleep 100 ms together. The successful
  // third round adds nothing.
  EXPECT_EQ(speaker.signals(), 2);
  EXPECT_EQ(speaker.last_hertz(), 880);
  EXPECT_EQ(clock.slept_ms(), 100);
}

TEST_F(PasswordDialogsTest, ManagerListLayoutAndCancelAfterThirtySeconds) {
  FillPattern();
  const std::vector<Cell> before = buffer.cells();
  std::vector<std::string> rows;
  // Four users listed: bottom row 13, top row 6, names from row 8.
  screen.hooks().key = [&](UiKey&) {
    // The hook runs while the list is still open. The script holds a single key, so it runs once
    // and collects eight rows and the help line, nine in all.
    for (int r = 6; r <= 13; ++r) rows.push_back(ReadRowText(screen, 20, r, 58));
    rows.push_back(ReadRowText(screen, 1, 25, 80));
  };
  keyboard.Type("{wait:10}{Down}");
  const int64_t start = ClockMilliseconds(clock);
  EXPECT_EQ(PickUser(screen, PickMode::kManager, 0, record_), (UserPick{true, false, 0}));
  // The 30 seconds count from the last key, which came after 10 ms.
  EXPECT_EQ(ClockMilliseconds(clock) - start, 30010);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0].substr(16, 7), " Users ");
  EXPECT_EQ(rows[2].substr(2, 12), "Norma Normal");
  // Index 5 is screen row 11, the fourth name row: the empty slot before Guest takes no row.
  EXPECT_EQ(rows[5].substr(2, 5), "Guest");
  EXPECT_EQ(rows[8].substr(0, 12), " Move select");
  EXPECT_EQ(buffer.At(21, 8).attribute, before[7 * 80 + 20].attribute);  // closed again
  for (int r = 1; r <= 24; ++r) {
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(buffer.At(c, r), before[(r - 1) * 80 + c - 1]);
  }
  EXPECT_EQ(ReadRowText(screen, 1, 25, 80), std::string(80, ' '));
}

TEST_F(PasswordDialogsTest, SetupModeEscCancels) {
  keyboard.Type("{wait:10}{Esc}");
  EXPECT_EQ(PickUser(screen, PickMode::kSetup, 0, record_), (UserPick{true, false, 0}));
  EXPECT_EQ(screen.windows().size(), 0);
}

TEST_F(PasswordDialogsTest, AskPasswordRetriesUntilMatchOrEsc) {
  const uint32_t check = PasswordCheckValue("secret");
  // A check value of 0 stands for no password: the answer is yes without waiting for a key.
  EXPECT_TRUE(AskPassword(screen, 0));
  EXPECT_EQ(keyboard.waits(), 0);

  SetCursorPosition(screen, 5, 6);
  // Three tries fail before the last one: a wrong word, an empty entry, and a pause of 31 seconds
  // that outlasts the field's 30. A time-out only starts the prompt again, and SECRET then matches
  // "secret".
  keyboard.Type("wrong{Enter}{Enter}{wait:31000}SECRET{Enter}");
  EXPECT_TRUE(AskPassword(screen, check));
  EXPECT_EQ(speaker.signals(), 3);  // wrong, empty, timed out
  EXPECT_EQ(ReadRowText(screen, 1, 25, 80), std::string(80, ' '));
  EXPECT_EQ(buffer.cursor().column, 5);
  EXPECT_EQ(buffer.cursor().row, 6);
  EXPECT_FALSE(buffer.cursor().visible());

  keyboard.Type("{Esc}");
  EXPECT_FALSE(AskPassword(screen, check));
  // Giving up with Esc is no failed try, so the count stays at 3.
  EXPECT_EQ(speaker.signals(), 3);
}

TEST_F(PasswordDialogsTest, ChangePasswordOutcomes) {
  // Without verification Esc leaves an empty password but a time-out keeps the old one, and both
  // report kEsc, so the caller can tell them apart only by the text. With verification the old
  // password stays until both entries agree. An empty first entry is taken at once without a
  // second.
  struct Case {
    bool verify;
    const char* script;
    const char* result;
    UiKey key;
  } cases[] = {
      {false, "new{Enter}", "new", ui_key::kEnter},
      {false, "{Enter}", "", ui_key::kEnter},
      {false, "new{Esc}", "", ui_key::kEsc},
      {false, "", "old", ui_key::kEsc},  // time-out keeps the old password
      {true, "abc{Enter}abc{Enter}", "abc", ui_key::kEnter},
      {true, "abc{Esc}", "old", ui_key::kEsc},
      {true, "abc{Enter}ab{Esc}", "old", ui_key::kEsc},
      {true, "abc{Enter}", "old", ui_key::kEsc},  // verification timed out
      {true, "{Enter}", "", ui_key::kEnter},
  };
  for (const Case& c : cases) {
    std::string password = "old";
    keyboard.Type(c.script);
    EXPECT_EQ(ChangePassword(screen, 28, 14, 15, true, c.verify, password), c.key) << c.script;
    EXPECT_EQ(password, c.result) << c.script;
    // EditLine gives kNone on a time-out while ChangePassword gives kEsc, and the key kept by the
    // screen has to agree with the latter.
    EXPECT_EQ(screen.last_field_key(), c.key) << c.script;
  }
}

TEST_F(PasswordDialogsTest, DifferentEntriesAreReportedAndKeepTheOldPassword) {
  std::string message;
  // The message is gone when ChangePassword returns, so it is read as the x that dismisses it
  // arrives. Neither entry contains an x, so the hook cannot fire early.
  screen.hooks().key = [&](UiKey& key) {
    if (key == 'x') message = ReadRowText(screen, 29, 11, 50);
  };
  std::string password = "old";
  keyboard.Type("abc{Enter}abd{Enter}x");
  EXPECT_EQ(ChangePassword(screen, 28, 14, 15, false, true, password), ui_key::kEsc);
  EXPECT_EQ(password, "old");
  EXPECT_EQ(message, "Passwords do not match");
  EXPECT_EQ(screen.windows().size(), 0);
  EXPECT_EQ(ReadRowText(screen, 28, 14, 43), std::string(16, ' '));
}

}  // namespace
}  // namespace zpm
