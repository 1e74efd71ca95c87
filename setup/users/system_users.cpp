// "System users": the ten users who log in to the setup program and unlock the
// protected functions of the task manager, and the editor of one user.
#include <optional>
#include <string>

#include "foundation/config_record.h"
#include "foundation/crc32.h"
#include "foundation/field_editor.h"
#include "foundation/help_line.h"
#include "foundation/palette.h"
#include "foundation/password_dialogs.h"
#include "foundation/ui_strings.h"
#include "foundation/windows.h"
#include "setup/editors/editor_keys.h"
#include "setup/editors/item_window.h"
#include "setup/editors/list_window.h"
#include "setup/entry_points.h"

namespace zpm {

namespace {
namespace uf = user_field;
const WindowFrame kSystemData{Rect{31, 9, 52, 19}, "System data"};
const WindowFrame kList{Rect{15, 7, 65, 20}, "System users"};
constexpr int kFirstRow = 9;
constexpr int kNumberColumn = 17;
constexpr int kNameColumn = 21;
constexpr int kNameWidth = 35;
constexpr char kListHelp[] = "System access. ~Enter~-Edit";
constexpr char kSection[] = "4.4.2";
constexpr int kAccessLevels = 3;

std::string AccessName(uint8_t level) {
  switch (level) {
    case 1: return "Supervisor";
    case 2: return "Remote";
    default: return "Normal";
  }
}

// Esc (and a verification that failed) keep the stored value; otherwise the entry's
// check value is stored, 0 for the empty entry.
void EditUserPassword(Screen& screen, FieldRecord& user) {
  std::string password;
  if (ChangePassword(screen, 28, 14, 15, true, true, password) == ui_key::kEsc) return;
  user.Set(uf::kPassword, static_cast<int32_t>(PasswordCheckValue(password)));
}

void EditUser(SetupSession& session, int index) {
  FieldRecord user = session.config.User(index);
  Screen& screen = session.screen;
  ItemWindowLayout layout{WindowFrame{Rect{16, 10, 64, 16}, "Edit " + std::to_string(index + 1)},
                          18,
                          28,
                          kNameWidth,
                          kSection,
                          kList};
  ItemWindow window(
      session, layout,
      {{"Name", 12, "User name", [&] { return user.Get(uf::kName); },
        [&] {
          std::string name = user.Get(uf::kName);
          EditText(screen, 28, 12, kNameWidth, FieldType::kText, name);
          user.Set(uf::kName, name);
        }},
       {"Password", 13, "Password required to access this user",
        [&] { return user.Get(uf::kPassword) != 0 ? "Yes" : "No "; },
        [&] { EditUserPassword(screen, user); }},
       {"Access", 14, "Type of this user", [&] { return AccessName(user.Get(uf::kAccessLevel)); },
        [&] {
          int next = (user.Get(uf::kAccessLevel) + 1) % kAccessLevels;
          user.Set(uf::kAccessLevel, static_cast<uint8_t>(next));
        }}});
  window.Run();
  session.config.SetUser(index, user);
}

void DrawUsers(Screen& screen, const ConfigRecord& config, int selected) {
  for (int i = 0; i < kUserCount; ++i) {
    const int row = kFirstRow + i;
    WriteAt(screen, kNumberColumn - 1, row, 0x07, PadRight(" " + std::to_string(i + 1), 4));
    WriteAt(screen, kNameColumn, row, 0x03, PadRight(config.User(i).Get(uf::kName), 36));
  }
  WriteAt(screen, kNumberColumn - 1, kFirstRow + selected, 0x71,
          " " + std::to_string(selected + 1) + " ");
}

// false when the list is left.
bool HandleUserKey(SetupSession& session, UiKey key, int& selected) {
  switch (key) {
    case ui_key::kUp: selected = (selected + kUserCount - 1) % kUserCount; break;
    case ui_key::kDown: selected = (selected + 1) % kUserCount; break;
    case ui_key::kEnter: EditUser(session, selected); break;
    case ui_key::kF1: ShowDocumentation(session, kSection, kListHelp); break;
    case ui_key::kF3: EditFileFrom(session, kList); break;
    case ui_key::kEsc: return false;
    default: return true;
  }
  HelpLine(session.screen, kListHelp);
  return true;
}
}  // namespace

void EditSystemUsers(SetupSession& session) {
  int selected = 0;
  RunListWindow(session, ListWindow{kSystemData, kList, kListHelp,
                                    [&] { DrawUsers(session.screen, session.config, selected); },
                                    [&](const EditorKey& key) {
                                      return HandleUserKey(session, key.key, selected);
                                    }});
}

}  // namespace zpm
