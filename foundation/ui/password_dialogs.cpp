/*
 * Runs the password prompts: picking a user and logging in, changing a password, and asking for
 * one password by its check value. PickUser lists the named users, decides whether a login is
 * needed and hands over to the dialog, which alternates between the selection bar and the password
 * field until a user matches or the selection is cancelled. Typed passwords are compared through
 * PasswordCheckValue, against the check values kept in the record. The dialog and AskPassword
 * recolour palette slots before they start the field editor, which runs on the same screen.
 */
#include "foundation/ui/password_dialogs.h"

#include <vector>

#include "foundation/text/crc32.h"
#include "foundation/ui/dialog_timeout.h"
#include "foundation/ui/field_editor.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"

namespace zpm {

namespace {

constexpr uint8_t kLevelSupervisor = 1;
constexpr uint8_t kLevelRemote = 2;
constexpr uint8_t kPasswordFieldColour = 0x31;
constexpr uint8_t kListText = 0x07;
constexpr uint8_t kSetupSelection = 0x71;
constexpr int kPasswordWidth = 15;
constexpr int kNameWidth = 35;
constexpr int kBottomPromptColumn = 12;
// Alt-Z in the user pick: the manager starts the plain shell, the setup program the
// shell with its own prompt.
constexpr int kPlainShell = 1;
constexpr int kPromptShell = 0;

void BlankBottomRow(Screen& screen) {
  FillArea(screen, Rect{1, screen.rows(), screen.columns(), screen.rows()}, 0x07, ' ');
}

void WriteBottomPrompt(Screen& screen, std::string_view text) {
  WriteAt(screen, 1, screen.rows(), screen.palette()[slot::kWindowFrames],
          PadRight(text, screen.columns()));
}

// One named user of the record. The entry is the index in the record, which differs from the
// position in the list once an unnamed entry has been skipped.
struct ListedUser {
  int entry = 0;  // 0..9
  std::string name;
  uint32_t check = 0;
  uint8_t level = 0;
};

std::vector<ListedUser> ListUsers(const ConfigRecord& record) {
  std::vector<ListedUser> users;
  for (int i = 0; i < kUserCount; ++i) {
    FieldRecord user = record.User(i);
    std::string name = user.Get(user_field::kName);
    if (name.empty()) continue;
    users.push_back(ListedUser{i, name, static_cast<uint32_t>(user.Get(user_field::kPassword)),
                               user.Get(user_field::kAccessLevel)});
  }
  return users;
}

// A login is asked for only when there is at least one supervisor and every supervisor has a
// non-zero check value. A single supervisor with check 0 switches it off for everybody, whatever
// the other users have.
bool LoginNeeded(const std::vector<ListedUser>& users) {
  bool guarded = false;
  for (const ListedUser& user : users) {
    if (user.level != kLevelSupervisor) continue;
    if (user.check == 0) return false;
    guarded = true;
  }
  return guarded;
}

// Access 0 leaves only level 1 unrestricted, access 1 leaves levels 1 and 2 unrestricted, and
// other values restrict nobody. Level 2 is thus restricted under access 0 but not under access 1.
bool Restricted(int required_access, uint8_t level) {
  if (required_access == 0) return level != kLevelSupervisor;
  if (required_access == 1) return level != kLevelSupervisor && level != kLevelRemote;
  return false;
}

// The user list and, in the setup program, the password window below it.
class UserPickDialog {
 public:
  // The list needs n + 4 rows: the frame, a blank row above and below, and the names. Up to 5
  // users the top stays at row 6 and the bottom moves: 3 users give rows 6 to 12, with names on 8
  // to 10. With 6 or 7 users the bottom stays at 14, and from 8 on the top stays at 3. The
  // password window starts three rows below, so 10 users put the list on 3 to 16 and the password
  // on 19 to 23.
  UserPickDialog(Screen& screen, PickMode mode, std::vector<ListedUser> users)
      : screen_(screen), mode_(mode), users_(std::move(users)) {
    const int n = static_cast<int>(users_.size());
    bottom_ = n <= 5 ? n + 9 : (n <= 7 ? 14 : n + 6);
    list_ = Rect{20, bottom_ - n - 3, 58, bottom_};
    password_ = Rect{23, bottom_ + 3, 55, bottom_ + 7};
  }

  UserPick Run(int required_access) {
    Open();
    // Set outside the loop, so after a failed password the bar is still on the same user.
    int selected = 0;
    for (;;) {
      if (!Select(selected)) return Finish(UserPick{true, false, 0});
      const ListedUser& picked = users_[static_cast<size_t>(selected)];
      ShowPasswordLook(selected);
      std::string typed;
      // A user with check 0 is not shown the password field; typed stays empty and goes through
      // the same comparison below.
      if (picked.check != 0 && !ReadPassword(typed)) {
        RestoreListLook();
        ErrorSweep(screen_);
        continue;
      }
      const uint32_t check = PasswordCheckValue(typed);
      // The search covers all users, not just the picked one, because names may repeat: among
      // entries of the same name, the first whose check value matches supplies the level and
      // number. The number returned is the record index plus 1, so entry 3 gives 4.
      for (const ListedUser& user : users_) {
        if (user.check == check && user.name == picked.name) {
          UserPick pick{false, Restricted(required_access, user.level), user.entry + 1};
          // Drops keys still waiting, so they do not reach whatever screen comes after the login.
          screen_.keyboard().Flush();
          return Finish(pick);
        }
      }
      HideCursor(screen_);
      RestoreListLook();
      ErrorSweep(screen_);
    }
  }

 private:
  bool manager() const { return mode_ == PickMode::kManager; }
  int RowOf(int index) const { return bottom_ - static_cast<int>(users_.size()) - 1 + index; }
  // Adding n before the remainder keeps a step up from the first entry positive: with 3 users,
  // index 0 and step -1 give 2.
  int Neighbour(int index, int step) const {
    const int n = static_cast<int>(users_.size());
    return (index + step + n) % n;
  }

  // The setup program opens two windows here and the manager one; Finish has to close the same
  // number.
  void Open() {
    const Palette& palette = screen_.palette();
    if (manager()) {
      OpenWindow(screen_, list_, palette[slot::kWindowFrames]);
      WriteAt(screen_, 36, list_.top, palette[slot::kWindowFrames], " Users ");
    } else {
      OpenWindow(screen_, list_, palette[slot::kStandardWindow], FrameStyle::kSingle);
      WriteAt(screen_, 51, list_.top, palette[slot::kTitles], " Users ");
      OpenWindow(screen_, password_, palette[slot::kInactiveFrame], FrameStyle::kSingle);
      WriteAt(screen_, 27, bottom_ + 5, palette[slot::kNormalText], "Password:");
    }
    for (size_t i = 0; i < users_.size(); ++i) {
      WriteAt(screen_, 22, RowOf(static_cast<int>(i)), kListText, users_[i].name);
    }
  }

  // A blank, the name padded to 35 and a blank make 37 cells, columns 21 to 57, which just fill
  // the space inside the frame at 20 and 58.
  void DrawEntry(int index, uint8_t attribute) {
    WriteAt(screen_, 21, RowOf(index), attribute,
            " " + PadRight(users_[static_cast<size_t>(index)].name, kNameWidth) + " ");
  }

  // The bar moves one row at a time, so repainting both neighbours clears its old place. The
  // selected entry must come last: with a single user both neighbours are that same entry, and the
  // bar would be painted over.
  void DrawSelection(int selected) {
    const uint8_t normal = manager() ? screen_.palette()[slot::kWindowText] : kListText;
    DrawEntry(Neighbour(selected, -1), normal);
    DrawEntry(Neighbour(selected, 1), normal);
    DrawEntry(selected, manager() ? screen_.palette()[slot::kWindowSelect] : kSetupSelection);
  }

  // Moves the selection bar until Enter (true), or Esc or the time-out (false).
  bool Select(int& selected) {
    if (manager()) {
      WriteBottomPrompt(screen_, " Move selection bar to the desired user name and press Enter.");
    } else {
      HelpLine(screen_, "Press ~Enter~ to select the user");
    }
    // Keys typed ahead must not move the bar or pick a user before the list is ready.
    screen_.keyboard().Flush();
    // The shell kind applies only while the bar is active; every way out of the loop passes the
    // line that puts the old one back.
    const int shell_kind = screen_.shell_kind();
    screen_.set_shell_kind(manager() ? kPlainShell : kPromptShell);
    bool picked = false;
    for (;;) {
      DrawSelection(selected);
      // Computed anew on each pass, so the time-out runs from the last key and not from the
      // opening of the list.
      int64_t deadline = ClockMilliseconds(screen_.clock()) + kDialogTimeoutMs;
      std::optional<UiKey> key = ReadUiKeyUntil(screen_, deadline);
      if (!key || *key == ui_key::kEsc) break;
      if (*key == ui_key::kUp) selected = Neighbour(selected, -1);
      if (*key == ui_key::kDown) selected = Neighbour(selected, 1);
      if (*key == ui_key::kEnter) {
        picked = true;
        break;
      }
    }
    screen_.set_shell_kind(shell_kind);
    return picked;
  }

  // Moves the emphasis from the list to the password field. The manager only takes the bar off the
  // picked row; the setup program swaps the colours of its two frames. RestoreListLook goes the
  // other way after a failed try.
  void ShowPasswordLook(int selected) {
    Palette& palette = screen_.palette();
    if (manager()) {
      PaintAttributes(screen_, 21, RowOf(selected), palette[slot::kWindowText], kNameWidth + 2);
    } else {
      DrawFrame(screen_, list_, palette[slot::kInactiveFrame], FrameStyle::kSingle);
      DrawFrame(screen_, password_, palette[slot::kStandardWindow], FrameStyle::kSingle);
      WriteAt(screen_, 45, password_.top, palette[slot::kTitles], " Password ");
      HelpLine(screen_, "Enter a valid password");
    }
    palette.Set(slot::kFieldEdit, kPasswordFieldColour);
    palette.Set(slot::kDataEntry, palette[slot::kWindowText]);
  }

  // False when the field ended with Esc.
  bool ReadPassword(std::string& typed) {
    UiKey key;
    if (manager()) {
      WriteBottomPrompt(screen_, " Password:");
      key = EditPassword(screen_, kBottomPromptColumn, screen_.rows(), kPasswordWidth, typed);
    } else {
      key = EditPassword(screen_, 37, bottom_ + 5, kPasswordWidth, typed);
    }
    // A field time-out ends with key 0, so it counts as an entry, an empty one, and Run goes on to
    // compare it.
    return key != ui_key::kEsc;
  }

  // In the manager the field's cells, 15 plus the one extra that the editor blanks, get the prompt
  // colour back. In the setup program the list's title is written again after its frame, which is
  // drawn over the same row.
  void RestoreListLook() {
    const Palette& palette = screen_.palette();
    if (manager()) {
      PaintAttributes(screen_, kBottomPromptColumn, screen_.rows(), palette[slot::kWindowFrames],
                      kPasswordWidth + 1);
    } else {
      DrawFrame(screen_, list_, palette[slot::kStandardWindow], FrameStyle::kSingle);
      WriteAt(screen_, 51, list_.top, palette[slot::kTitles], " Users ");
      DrawFrame(screen_, password_, palette[slot::kInactiveFrame], FrameStyle::kSingle);
    }
  }

  // CloseWindow is not told which window to close, so the count must match Open: two for the setup
  // program, one for the manager.
  UserPick Finish(UserPick pick) {
    if (!manager()) CloseWindow(screen_);
    CloseWindow(screen_);
    if (manager()) {
      BlankBottomRow(screen_);
    } else if (!pick.cancelled) {
      HideCursor(screen_);
    }
    return pick;
  }

  Screen& screen_;
  PickMode mode_;
  std::vector<ListedUser> users_;
  int bottom_ = 0;
  Rect list_;
  Rect password_;
};

}  // namespace

// Steps the tone through 441 pitches from 440 to 880 without a pause between them; the one Sleep
// holds the last pitch before the speaker is turned off.
void ErrorSweep(Screen& screen) {
  Speaker& speaker = screen.speaker();
  speaker.SignalStarts();
  for (int hertz = 440; hertz <= 880; ++hertz) speaker.ToneOn(hertz);
  screen.clock().Sleep(50);
  speaker.ToneOff();
}

UiKey ChangePassword(Screen& screen, int column, int row, int width, bool show_help, bool verify,
                     std::string& password) {
  // Copied before the first edit, because password is overwritten before the verification has
  // succeeded.
  const std::string old = password;
  // A walk-away must not change a password: a time-out counts as Esc with the old
  // password kept, so that callers keep their stored value.
  auto keep_old = [&] {
    password = old;
    screen.set_last_field_key(ui_key::kEsc);
    return ui_key::kEsc;
  };
  if (show_help) HelpLine(screen, "Enter new password or press ~Esc~ to keep the old password");
  std::string entry;
  UiKey key = EditPassword(screen, column, row, width, entry);
  if (key == ui_key::kNone) return keep_old();
  password = entry;
  if (!verify) return key;
  if (key == ui_key::kEsc) return keep_old();
  // An empty entry ended by a key other than Esc removes the password and needs no second typing.
  if (entry.empty()) return key;

  HelpLine(screen, "Re-enter the password for verification");
  std::string second;
  key = EditPassword(screen, column, row, width, second);
  // Clears width + 1 cells, the same stretch the field editor blanks, before the outcome is looked
  // at, so that each path below leaves the field empty.
  FillArea(screen, Rect{column, row, column + width, row}, 0x07, ' ');
  // Leaving the verification must not set a password that was typed only once.
  if (key == ui_key::kEsc || key == ui_key::kNone) return keep_old();
  if (second == entry) return key;

  // One typing slip must not remove a password: a failed verification keeps the old.
  DrawFrame(screen, Rect{16, 10, 64, 16}, screen.palette()[slot::kInactiveFrame],
            FrameStyle::kSingle);
  ShowMessageBox(screen, Rect{27, 9, 52, 13}, 29, "Passwords do not match",
                 "Passwords do not match, press any key");
  return keep_old();
}

// When no login is needed the caller gets a default UserPick and nothing is drawn.
UserPick PickUser(Screen& screen, PickMode mode, int required_access, const ConfigRecord& record) {
  std::vector<ListedUser> users = ListUsers(record);
  if (!LoginNeeded(users)) return UserPick{};
  UserPickDialog dialog(screen, mode, std::move(users));
  return dialog.Run(required_access);
}

// Check value 0 means no password is set and passes at once. Otherwise the prompt repeats until
// the password matches or Esc is pressed; a field time-out is just a failed try, followed by the
// sweep and a new prompt.
bool AskPassword(Screen& screen, uint32_t check_value) {
  if (check_value == 0) return true;
  const CursorState cursor = GetCursor(screen);
  screen.palette().Set(slot::kFieldEdit, kPasswordFieldColour);
  WriteBottomPrompt(screen, " Password:");
  const int row = screen.rows();
  bool matched = false;
  for (;;) {
    std::string typed;
    UiKey key = EditPassword(screen, kBottomPromptColumn, row, kPasswordWidth, typed);
    PaintAttributes(screen, kBottomPromptColumn, row, screen.palette()[slot::kWindowFrames],
                    kPasswordWidth + 1);
    // An empty entry is refused before its check value is compared, so neither a bare Enter nor a
    // time-out can match.
    matched = !typed.empty() && PasswordCheckValue(typed) == check_value;
    if (matched || key == ui_key::kEsc) break;
    ErrorSweep(screen);
  }
  BlankBottomRow(screen);
  // The prompt has moved the cursor, so its earlier position is put back; it is left hidden
  // whatever its state was before.
  SetCursorPosition(screen, cursor.column, cursor.row);
  HideCursor(screen);
  return matched;
}

}  // namespace zpm
