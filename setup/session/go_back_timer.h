// The GoBackTimer every setup menu and screen shares: 60 seconds after the last key
// the screen acts as if Esc had been pressed. -Notimer switches it off.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/ui/screen.h"
#include "foundation/ui/ui_keys.h"
#include "platform/terminal/keyboard.h"
#include "setup/session/setup_session.h"

namespace zpm {

inline constexpr int64_t kGoBackMilliseconds = 60'000;

class GoBackTimer {
 public:
  explicit GoBackTimer(SetupSession& session) : session_(session) { Restart(); }

  // Starts the 60 seconds again (after each key).
  void Restart();
  bool Expired() const;
  // The deadline for a key wait on the screen's clock; none with -Notimer.
  std::optional<int64_t> Deadline() const;

 private:
  SetupSession& session_;
  int64_t started_ms_ = 0;
};

// A key of a setup screen together with the BIOS event it came from, so that a screen
// also tells F11, F12 and the Shift-F keys apart.
struct SetupKey {
  // Alt-H reads as F1 and Alt-E as F3, on every setup screen; a key without a UI code
  // (F11, Shift-F1 ...) and Alt-Z read as 0.
  UiKey key = ui_key::kNone;
  KeyEvent event;
};

// Waits for a key until the timer runs out (no value then; the caller acts as on Esc).
// A key restarts the timer; Alt-Z runs the DOS shell first, as in every dialog.
std::optional<SetupKey> ReadSetupKeyEvent(GoBackTimer& timer, Screen& screen);
// The same for a screen that takes only UI keys: keys without a UI code are passed by.
std::optional<UiKey> ReadSetupKey(GoBackTimer& timer, Screen& screen);

}  // namespace zpm
