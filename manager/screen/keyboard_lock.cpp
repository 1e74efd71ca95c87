/*
 * Locks the keyboard and compares the keys typed afterwards with the password, one at a time.
 * LockKeyboard stores the password in upper case with folded umlauts, and TakeLockedKey treats
 * each key alike, so both must change together. The state lives in the loop state, where the key
 * handler sees the lock.
 */
#include "manager/screen/keyboard_lock.h"
#include "manager/screen/protection.h"

#include "foundation/ui/field_editor.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/password_dialogs.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/windows.h"
#include "manager/screen/status_screen.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr int kMaxPassword = 15;

std::string AskLockPassword(ManagerContext& context) {
  Screen& screen = context.screen;
  Rect frame{30, 10, 50, 12};
  // No window, like any key but Enter below, gives an empty password, which LockKeyboard takes as
  // a cancel.
  if (!OpenWindow(screen, frame, screen.palette()[slot::kWindowFrames])) return {};
  DrawTitle(screen, frame, "Lock password");
  std::string password;
  UiKey key = EditLine(screen, 32, 11, kMaxPassword, FieldType::kPassword, password);
  CloseWindow(screen);
  if (key != 13) return {};
  return UpperAscii(password);
}

// The umlauts typed in lower case count as their upper-case forms.
uint8_t FoldUmlaut(uint8_t c) {
  switch (c) {
    case 132: return 142;
    case 134: return 143;
    case 148: return 153;
    default: return c;
  }
}

}  // namespace

void LockKeyboard(ManagerContext& context, const std::string& password) {
  // Asked before the lock password, so a refusal leaves the keyboard as it was.
  if (!ProtectionPassed(context, cfg::kProtectUtilities)) return;
  std::string lock = password.empty() ? AskLockPassword(context) : UpperAscii(password);
  if (lock.empty()) return;
  LoopState& loop = context.state.loop;
  loop.locked = true;
  // Folded as the typed keys are, or a password with an umlaut could never be typed.
  loop.lock_password = lock.substr(0, kMaxPassword);
  for (char& c : loop.lock_password) c = static_cast<char>(FoldUmlaut(static_cast<uint8_t>(c)));
  loop.typed.clear();
  WriteBeneath(context.screen, 9, 23, context.screen.palette()[slot::kHighlight],
               "Keyboard locked - enter password to restore");
}

void TakeLockedKey(ManagerContext& context, KeyEvent key) {
  LoopState& loop = context.state.loop;
  uint8_t c = FoldUmlaut(key.character == 0 ? key.scan : key.character);
  size_t at = loop.typed.size();
  if (at < loop.lock_password.size() &&
      UpperAscii(static_cast<char>(c)) == loop.lock_password[at]) {
    loop.typed += loop.lock_password[at];
  } else {
    // A wrong key starts the entry over and is not itself tried as a first character: for "AB" the
    // keys A, A, B leave it locked, and A, B must follow.
    loop.typed.clear();
  }
  // The last matching key unlocks at once, without Enter.
  if (loop.typed.size() == loop.lock_password.size()) {
    loop.locked = false;
    loop.typed.clear();
    loop.lock_password.clear();
    DrawHelpHint(context);
  }
}

}  // namespace zpm
