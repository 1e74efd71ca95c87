// The key reader of the editors' screens: the UI key together with the BIOS event it
// came from, so that a screen also sees F11, F12, the Shift-F keys, Alt-H and Alt-E.
#pragma once

#include <optional>

#include "foundation/screen.h"
#include "foundation/ui_keys.h"
#include "platform/keyboard.h"
#include "setup/go_back_timer.h"

namespace zpm {

struct EditorKey {
  // Alt-H reads as F1 and Alt-E as F3, as on every setup screen; a key without a UI
  // code (F11, Shift-F1 ...) and Alt-Z read as 0.
  UiKey key = ui_key::kNone;
  KeyEvent event;
};

// Waits for a key until the GoBackTimer runs out (no value then); a key restarts the
// timer. Alt-Z runs the DOS shell first, as the key reader of every dialog does.
std::optional<EditorKey> ReadEditorKey(GoBackTimer& timer, Screen& screen);

// The help line of a list screen: keys on the left and "~Esc~-Exit" ending at the
// last column.
void ListHelpLine(Screen& screen, std::string_view keys);

}  // namespace zpm
