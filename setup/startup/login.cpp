/*
 * Decides before the menus open how far a user may go. After PickUser a cancelled login ends the
 * run, an unrestricted user goes on, and a restricted one alternates between ChangeOwnPassword and
 * ExitSetup until the latter gives a code. A new password changes the record in memory, and
 * ExitSetup writes it to the file.
 */
#include "setup/startup/login.h"

#include <string>

#include "foundation/text/crc32.h"
#include "foundation/ui/password_dialogs.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "setup/startup/exit_setup.h"

namespace zpm {
namespace {

constexpr const char* kRestrictedLines[] = {
    "Your access level prevents you from changing or",
    "viewing any data but your own password. If your",
    "access level is not correct, contact your system",
    "supervisor or administrator.",
};

void DrawRestrictedWindow(Screen& screen) {
  OpenWindow(screen, Rect{15, 8, 66, 19}, screen.palette()[slot::kStandardWindow]);
  WriteAt(screen, 17, 10, 0x07, "Password: ");
  for (int i = 0; i < 4; ++i) WriteAt(screen, 17, 12 + i, 0x02, kRestrictedLines[i]);
  WriteAt(screen, 17, 17, 0x07, "Enter new password or press Esc to exit");
  // Column 45 is 17 + 28, where "Esc" begins in the line just written.
  PaintAttributes(screen, 45, 17, 0x0E, 3);
}

// The window stays open: the exit closes it.
void ChangeOwnPassword(SetupSession& session, int user_number) {
  Screen& screen = session.screen;
  DrawRestrictedWindow(screen);
  std::string password;
  UiKey key = ChangePassword(screen, 27, 10, 15, true, false, password);
  if (key == ui_key::kEsc || screen.last_field_key() == ui_key::kEsc) return;
  // User numbers start at 1 and record indexes at 0, so user 1 is record 0.
  FieldRecord user = session.config.User(user_number - 1);
  const uint32_t stored = PasswordCheckValue(password);
  // An unchanged password returns before the changed flag is set, so it raises no save question by
  // itself.
  if (static_cast<uint32_t>(user.Get(user_field::kPassword)) == stored) return;
  user.Set(user_field::kPassword, static_cast<int32_t>(stored));
  session.config.SetUser(user_number - 1, user);
  session.changed = true;
}

}  // namespace

std::optional<int> LogIn(SetupSession& session) {
  UserPick pick = PickUser(session.screen, PickMode::kSetup, 0, session.config);
  // There is no screen to go back to here, so Esc at the save question also ends the run, with
  // code 0.
  if (pick.cancelled) return ExitSetup(session, 0).value_or(0);
  if (!pick.restricted) return std::nullopt;
  for (;;) {
    ChangeOwnPassword(session, pick.selected);
    if (std::optional<int> code = ExitSetup(session, 0)) return code;
  }
}

}  // namespace zpm
