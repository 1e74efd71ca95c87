/*
 * Measures idle time as a start time on the screen's clock. ReadSetupKey waits for a key until
 * Deadline and restarts the count only when one came, so after a timeout the timer stays expired
 * until its owner restarts it.
 */
#include "setup/go_back_timer.h"

#include "foundation/ui_keys.h"
#include "platform/scan_codes.h"

namespace zpm {

void GoBackTimer::Restart() { started_ms_ = ClockMilliseconds(session_.screen.clock()); }

bool GoBackTimer::Expired() const {
  if (session_.no_timer) return false;
  // The limit itself counts as expired: started at 5,000 ms, the timer expires at 65,000, the
  // moment Deadline returns.
  return ClockMilliseconds(session_.screen.clock()) - started_ms_ >= kGoBackMilliseconds;
}

std::optional<int64_t> GoBackTimer::Deadline() const {
  if (session_.no_timer) return std::nullopt;
  return started_ms_ + kGoBackMilliseconds;
}

// Every setup screen takes Alt-H as F1 (documentation) and Alt-E as F3 (editor).
constexpr ExtraScanKey kSetupAltKeys[] = {{scan::kAltH, ui_key::kF1}, {scan::kAltE, ui_key::kF3}};

std::optional<UiKey> ReadSetupKey(GoBackTimer& timer, Screen& screen) {
  std::optional<UiKey> key = ReadUiKeyUntil(screen, timer.Deadline(), kSetupAltKeys);
  if (key) timer.Restart();
  return key;
}

}  // namespace zpm
