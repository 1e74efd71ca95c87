/*
 * Shows a small window with one number field, limited to 255, and closes it before looking at the
 * key that ended the input.
 */
#include "setup/node_status/node_number_prompt.h"

#include "foundation/ui/field_editor.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "setup/session/window_frame.h"

namespace zpm {

std::optional<uint8_t> AskNodeNumber(SetupSession& session) {
  Screen& screen = session.screen;
  OpenSetupWindow(screen, WindowFrame{Rect{30, 11, 50, 15}, "Node status"});
  WriteAt(screen, 33, 13, 0x07, "Node:");
  HelpLine(screen, "Enter the node number to edit. Use ~0~ to edit the default settings.");
  uint8_t node = 1;
  UiKey key = EditByte(screen, 39, 13, 3, node, 255);
  CloseWindow(screen);
  // An input that ended without a key also gives no value; otherwise the proposed node 1 would be
  // opened unasked.
  if (key == ui_key::kEsc || key == ui_key::kNone) return std::nullopt;
  return node;
}

}  // namespace zpm
