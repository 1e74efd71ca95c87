/*
 * Shows a framed message over the current screen and waits for a key or the deadline. The window
 * is closed before the saved help line comes back, because caller_help is destroyed only when the
 * function returns.
 */
#include "foundation/ui/message_box.h"

#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"

namespace zpm {

std::optional<UiKey> ShowMessageBox(Screen& screen, const Rect& frame, int column,
                                    std::string_view text, std::string_view help,
                                    std::optional<int> timeout_ms, uint8_t attribute) {
  SavedHelpLine caller_help(screen);
  OpenWindow(screen, frame, attribute);
  WriteAt(screen, column, frame.top + 2, attribute, text);
  HelpLine(screen, "");
  HelpLine(screen, help);
  std::optional<int64_t> deadline;
  // The time-out counts from here, after drawing; without timeout_ms no deadline is passed.
  if (timeout_ms) deadline = ClockMilliseconds(screen.clock()) + *timeout_ms;
  std::optional<UiKey> key = ReadUiKeyUntil(screen, deadline);
  CloseWindow(screen);
  return key;
}

}  // namespace zpm
