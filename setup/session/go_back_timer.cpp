/*
 * Limits how long a setup screen waits for a key and turns BIOS events into UI codes. The timer
 * stores the clock reading of its last restart, and a read waits until that reading plus the
 * limit. ReadSetupKey repeats ReadSetupKeyEvent until a key has a meaning for the screen.
 */
#include "setup/session/go_back_timer.h"

#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {

void GoBackTimer::Restart() { started_ms_ = ClockMilliseconds(session_.screen.clock()); }

bool GoBackTimer::Expired() const {
  if (session_.no_timer) return false;
  return ClockMilliseconds(session_.screen.clock()) - started_ms_ >= kGoBackMilliseconds;
}

std::optional<int64_t> GoBackTimer::Deadline() const {
  if (session_.no_timer) return std::nullopt;
  return started_ms_ + kGoBackMilliseconds;
}

namespace {

// Every setup screen takes Alt-H as F1 (documentation) and Alt-E as F3 (editor).
UiKey KeyOf(KeyEvent event, Screen& screen) {
  if (IsAltZ(event)) {
    if (screen.hooks().alt_z) screen.hooks().alt_z(screen.shell_kind());
    HideCursor(screen);
    return ui_key::kNone;
  }
  if (event.extended() && event.scan == scan::kAltH) return ui_key::kF1;
  if (event.extended() && event.scan == scan::kAltE) return ui_key::kF3;
  return UiKeyOf(event).value_or(ui_key::kNone);
}

}  // namespace

std::optional<SetupKey> ReadSetupKeyEvent(GoBackTimer& timer, Screen& screen) {
  if (!WaitForKey(screen, timer.Deadline())) return std::nullopt;
  SetupKey read;
  read.event = screen.keyboard().ReadKey();
  read.key = KeyOf(read.event, screen);
  if (screen.hooks().key) screen.hooks().key(read.key);
  // Restarting after KeyOf keeps the time spent in the Alt-Z hook from counting against the next
  // wait.
  timer.Restart();
  return read;
}

std::optional<UiKey> ReadSetupKey(GoBackTimer& timer, Screen& screen) {
  for (;;) {
    std::optional<SetupKey> read = ReadSetupKeyEvent(timer, screen);
    if (!read) return std::nullopt;
    // Alt-Z also reads as kNone but is returned, so that a caller that draws before each read,
    // such as RunMarks, draws again after the shell.
    if (read->key != ui_key::kNone || IsAltZ(read->event)) return read->key;
  }
}

}  // namespace zpm
