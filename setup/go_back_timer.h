// The GoBackTimer every setup menu and screen shares: 60 seconds after the last key
// the screen acts as if Esc had been pressed. -Notimer switches it off.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/screen.h"
#include "setup/setup_session.h"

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

// Reads one key for a setup screen: the key, or no value when the timer ran out
// (the caller then acts as on Esc). A key restarts the timer.
std::optional<UiKey> ReadSetupKey(GoBackTimer& timer, Screen& screen);

}  // namespace zpm
