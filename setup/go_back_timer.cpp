#include "setup/go_back_timer.h"

#include "foundation/ui_keys.h"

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

std::optional<UiKey> ReadSetupKey(GoBackTimer& timer, Screen& screen) {
  std::optional<UiKey> key = ReadUiKeyUntil(screen, timer.Deadline());
  if (key) timer.Restart();
  return key;
}

}  // namespace zpm
