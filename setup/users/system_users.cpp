// "System users": the ten users who log in to the setup program and unlock the
// protected functions of the task manager, and the editor of one user.
#include <string>

#include "foundation/config/config_record.h"
#include "foundation/text/crc32.h"
#include "foundation/ui/field_editor.h"
#include "foundation/ui/password_dialogs.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "setup/editors/list_window.h"
#include "setup/menus/menu_frames.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/item_builders.h"
#include "setup/session/help_sections.h"

namespace zpm {

namespace {
namespace uf = user_field;
// Lists the system users and edits the selected one. RunSelectionList passes a zero-based index to
// DrawUsers for painting and to EditUser for editing; people see that index plus one. EditUser
// works on a copy of the user's record, which UserScreen's items change in place, and then writes
// it back to session.config. The password is held as a check value, and zero there means that none
// is set.
const WindowFrame kList{Rect{15, 7, 65, 20}, "System users"};
constexpr int kFirstRow = 9;
constexpr int kNumberColumn = 17;
constexpr int kNameColumn = 21;
constexpr int kNameWidth = 35;
constexpr char kListHelp[] = "System access. ~Enter~-Edit";

// Esc (and a verification that failed) keep the stored value; otherwise the entry's
// check value is stored, 0 for the empty entry.
void EditUserPassword(Screen& screen, FieldRecord& user) {
  std::string password;
  if (ChangePassword(screen, 28, 14, 15, true, true, password) == ui_key::kEsc) return;
  // The cast can make a large check value negative; it is still nonzero, so the Password item
  // shows "Yes".
  user.Set(uf::kPassword, static_cast<int32_t>(PasswordCheckValue(password)));
}

ScreenDef UserScreen(int index) {
  ScreenDef def{WindowFrame{Rect{16, 10, 64, 16}, "Edit " + std::to_string(index + 1)}, 18, 28, 12,
                help_section::kSystemUsers};
  def.value_width = kNameWidth;
  // "No " carries a blank so that it covers all of an earlier "Yes".
  def.items = {
      TextItem(0, "Name", "User name", uf::kName, kNameWidth),
      OwnItem(
          1, "Password", "Password required to access this user",
          [](const FieldRecord& user) { return user.Get(uf::kPassword) != 0 ? "Yes" : "No "; },
          [](ScreenRun& run) { EditUserPassword(run.screen(), run.record); }),
      CycleItem(2, "Access", "Type of this user", uf::kAccessLevel,
                {{0, "Normal"}, {1, "Supervisor"}, {2, "Remote"}}),
  };
  return def;
}

// The screen's result is not looked at: the record is stored back whichever way the screen was
// left.
void EditUser(SetupSession& session, int index) {
  FieldRecord user = session.config.User(index);
  RunConfigScreen(session, UserScreen(index), user, kList);
  session.config.SetUser(index, user);
}

void DrawUsers(Screen& screen, const ConfigRecord& config, int selected) {
  for (int i = 0; i < kUserCount; ++i) {
    const int row = kFirstRow + i;
    WriteAt(screen, kNumberColumn - 1, row, 0x07, PadRight(" " + std::to_string(i + 1), 4));
    // One column wider than the longest name of 35, so the remains of an older name are cleared.
    WriteAt(screen, kNameColumn, row, 0x03, PadRight(config.User(i).Get(uf::kName), 36));
  }
  // Must follow the loop, which paints the same cells in the normal colour and so removes the
  // previous highlight. With selected = 3 this writes " 4 " on row 12.
  WriteAt(screen, kNumberColumn - 1, kFirstRow + selected, 0x71,
          " " + std::to_string(selected + 1) + " ");
}

}  // namespace

// No key handler is needed here, as the selection list reports just the chosen index.
void EditSystemUsers(SetupSession& session) {
  RunSelectionList(session, SelectionList{SystemDataMenuFrame(session.screen), kList, kListHelp,
                                          help_section::kSystemUsers, kUserCount,
                                          [&](int selected) {
                                            DrawUsers(session.screen, session.config, selected);
                                          },
                                          [&](int selected) { EditUser(session, selected); }});
}

}  // namespace zpm
