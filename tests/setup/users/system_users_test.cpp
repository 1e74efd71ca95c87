// The System users list and the user editor: names, the password through the
// verified change (stored as its check value, kept on Esc and on a mismatch), the
// access cycle, and the login accepting what was stored.
#include <gtest/gtest.h>

#include "foundation/text/crc32.h"
#include "foundation/ui/password_dialogs.h"
#include "setup/session/entry_points.h"
#include "tests/setup/editors/editor_fixture.h"

namespace zpm::test {
namespace {

namespace uf = user_field;

class SystemUsersTest : public testing::Test, public EditorFixture {
 protected:
  // Index 2 is the user shown as number 3. It starts as a Supervisor with the password OLD, which
  // the tests below change or keep.
  SystemUsersTest() { SetUser(2, "Fred Sysop", PasswordCheckValue("OLD"), 1); }
  void SetUser(int index, const std::string& name, uint32_t check, uint8_t level) {
    FieldRecord user = config.User(index);
    user.Set(uf::kName, name);
    user.Set(uf::kPassword, static_cast<int32_t>(check));
    user.Set(uf::kAccessLevel, level);
    config.SetUser(index, user);
  }
  // Cast back to unsigned so that it compares directly with PasswordCheckValue.
  uint32_t Check(int index) const {
    return static_cast<uint32_t>(config.User(index).Get(uf::kPassword));
  }
  // Opens user 3's editor, selects its Password item and types the entries.
  void ChangeThirdPassword(const std::string& entries) {
    // Two Downs go from user 1 to user 3, and one Down in the editor goes from Name to Password.
    // The entries must leave the password dialogs closed, because the two Escs that follow are
    // meant for the editor and the list.
    keyboard().Type(kOpen).Type("{Down}{Down}{Enter}").Type(kOpen).Type("{Down}{Enter}");
    keyboard().Type(entries).Type("{Esc}{Esc}");
    EditSystemUsers(session);
  }
};

TEST_F(SystemUsersTest, APasswordIsStoredAsTheCheckValueOfItsUpperCaseForm) {
  ChangeThirdPassword("secret{Enter}secret{Enter}");
  EXPECT_EQ(Check(2), PasswordCheckValue("SECRET"));
  // The check value sits 36 bytes into the entry, four bytes with the lowest first: 0x12345678
  // would be stored as 78 56 34 12.
  std::vector<uint8_t> stored(
      config.raw().begin() + cfg::kSystemUsersOffset + 2 * kUserEntrySize + 36,
      config.raw().begin() + cfg::kSystemUsersOffset + 2 * kUserEntrySize + 40);
  uint32_t crc = PasswordCheckValue("SECRET");
  EXPECT_EQ(stored, (std::vector<uint8_t>{static_cast<uint8_t>(crc), static_cast<uint8_t>(crc >> 8),
                                          static_cast<uint8_t>(crc >> 16),
                                          static_cast<uint8_t>(crc >> 24)}));
  // The login accepts it typed in lower case.
  keyboard().Type("{wait:10}{Enter}secret{Enter}");
  // The pick counts users from 1, so index 2 comes back as 3.
  UserPick pick = PickUser(screen(), PickMode::kSetup, 0, config);
  EXPECT_EQ(pick.selected, 3);
  EXPECT_FALSE(pick.cancelled);
}

TEST_F(SystemUsersTest, EscAndAMismatchKeepTheOldPasswordAndAnEmptyEntryRemovesIt) {
  // The three changes build on each other: OLD has to survive the Esc and the mismatch before the
  // empty entry clears it to 0.
  ChangeThirdPassword("{Esc}");
  EXPECT_EQ(Check(2), PasswordCheckValue("OLD"));
  ChangeThirdPassword("new{Enter}nwe{Enter}`");
  EXPECT_EQ(Check(2), PasswordCheckValue("OLD"));
  EXPECT_TRUE(ShotShows("Passwords do not match"));
  ChangeThirdPassword("{Enter}");
  EXPECT_EQ(Check(2), 0u);
}

TEST_F(SystemUsersTest, TheListAndTheEditorShowNamesPasswordsAndAccess) {
  SetUser(0, "Mary Remote", 0, 2);
  // Up wraps from user 1 to the last one, so three Downs are needed to reach user 3.
  keyboard().Type(kOpen).Type("{Up}`");
  keyboard().Type("{Down}{Down}{Down}{Enter}").Type(kOpen);
  keyboard().Type("{Enter}Fred Q. Sysop{Enter}{Down}{Down}`{Esc}{Esc}");
  std::vector<std::string> list;
  // The test needs two pictures: the first marker fills list with the users, and a later one
  // refills snapshot with the editor.
  screen().hooks().key = [&](UiKey& key) {
    if (key != kMarker) return;
    if (list.empty()) {
      for (int row = 1; row <= 25; ++row) list.push_back(Row(row));
    } else {
      snapshot.clear();
      for (int row = 1; row <= 25; ++row) snapshot.push_back(Row(row));
    }
  };
  EditSystemUsers(session);
  EXPECT_EQ(config.User(2).Get(uf::kName), "Fred Q. Sysop");
  // User n stands in row 8 + n: user 1 in row 9, which is list[8], and user 10 in row 18.
  EXPECT_EQ(list[8].substr(15, 16), " 1   Mary Remote");
  EXPECT_EQ(list[17].substr(15, 5), " 10  ");
  EXPECT_EQ(list[24].substr(0, 27), "System access. Enter-Edit  ");
  EXPECT_EQ(Shot(12).substr(27, 14), "Fred Q. Sysop ");
  EXPECT_EQ(Shot(14).substr(17, 20), "Access    Supervisor");
  EXPECT_EQ(Shot(13).substr(27, 3), "Yes");
  EXPECT_TRUE(ShotShows(" Edit 3 "));
  EXPECT_EQ(Shot(25).substr(0, 17), "Type of this user");
}

TEST_F(SystemUsersTest, AccessStepsNormalSupervisorRemoteNormal) {
  // The level carries over from one round to the next: 1 becomes 2 (Remote), then 0 (Normal), then
  // 1 (Supervisor) again.
  const char* levels[] = {"Remote", "Normal", "Supervisor"};
  for (int step = 0; step < 3; ++step) {
    keyboard().Type(kOpen).Type("{Down}{Down}{Enter}").Type(kOpen).Type("{Down}{Down}{Enter}`");
    keyboard().Type("{Esc}{Esc}");
    EditSystemUsers(session);
    // Padding to 10, the length of "Supervisor", catches letters left over from a longer word.
    EXPECT_EQ(Shot(14).substr(27, 10),
              std::string(levels[step]) + std::string(10 - std::string(levels[step]).size(), ' '));
  }
  EXPECT_EQ(config.User(2).Get(uf::kAccessLevel), 1);
}

}  // namespace
}  // namespace zpm::test
