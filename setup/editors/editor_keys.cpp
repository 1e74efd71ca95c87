/*
 * Reads keys for the editors' screens and lays out the help line of list screens. ReadEditorKey
 * waits until the timer's deadline, has KeyOf translate the event, reports the result to the key
 * hook and returns it together with the event.
 */
#include "setup/editors/editor_keys.h"

#include <string>

#include "foundation/help_line.h"
#include "foundation/windows.h"
#include "platform/scan_codes.h"

namespace zpm {

namespace {
constexpr std::string_view kExitKey = "~Esc~-Exit";

// Tildes are markup and take no column: "~Esc~-Exit" counts as 8.
size_t VisibleLength(std::string_view text) {
  size_t length = 0;
  for (char c : text) length += c != '~';
  return length;
}

UiKey KeyOf(KeyEvent event, Screen& screen) {
  if (IsAltZ(event)) {
    if (screen.hooks().alt_z) screen.hooks().alt_z(screen.shell_kind());
    HideCursor(screen);
    return ui_key::kNone;
  }
  if (event.extended() && event.scan == scan::kAltH) return ui_key::kF1;
  if (event.extended() && event.scan == scan::AltScanOf('E')) return ui_key::kF3;
  return UiKeyOf(event).value_or(ui_key::kNone);
}
}  // namespace

std::optional<EditorKey> ReadEditorKey(GoBackTimer& timer, Screen& screen) {
  if (!WaitForKey(screen, timer.Deadline())) return std::nullopt;
  EditorKey read;
  read.event = screen.keyboard().ReadKey();
  read.key = KeyOf(read.event, screen);
  if (screen.hooks().key) screen.hooks().key(read.key);
  // Restarted after KeyOf, so time spent in the Alt-Z shell does not use up the timer.
  timer.Restart();
  return read;
}

void ListHelpLine(Screen& screen, std::string_view keys) {
  size_t used = VisibleLength(keys) + VisibleLength(kExitKey);
  size_t columns = static_cast<size_t>(screen.columns());
  // With 80 columns and 30 visible characters in keys, the gap is 80 - 38 = 42 blanks. Texts that
  // are too long still get one blank between them.
  std::string gap(used < columns ? columns - used : 1, ' ');
  HelpLine(screen, std::string(keys) + gap + std::string(kExitKey));
}

}  // namespace zpm
