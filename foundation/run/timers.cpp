#include "foundation/run/timers.h"

#include <algorithm>
#include <climits>

namespace zpm {

uint32_t SecondsToTicks(uint32_t seconds) {
  return static_cast<uint32_t>(static_cast<uint64_t>(seconds) * 1675 / 92);
}

void SetTimer(Timer& timer, const Clock& clock, uint32_t seconds) {
  timer.start = clock.Ticks();
  timer.end = timer.start + SecondsToTicks(seconds);
}

bool TimerExpired(const Timer& timer, const Clock& clock) {
  uint32_t now = clock.Ticks();
  if (now >= timer.start) return timer.end <= now;
  // The count restarted at midnight after the timer was set.
  return timer.end <= now + kTicksPerDay;
}

uint32_t TicksElapsed(const Timer& timer, const Clock& clock) {
  uint32_t now = clock.Ticks();
  return now >= timer.start ? now - timer.start : now + kTicksPerDay - timer.start;
}

int64_t MillisecondsLeft(const Timer& timer, const Clock& clock) {
  if (TimerExpired(timer, clock)) return 0;
  int64_t left = static_cast<int64_t>(timer.end - timer.start) - TicksElapsed(timer, clock);
  // A tick is 92 / 1675 seconds; rounding up never wakes before the end.
  return left <= 0 ? 0 : (left * 92000 + 1674) / 1675;
}

int64_t MillisecondsToNextMinute(const Clock& clock) {
  LocalTime now = clock.Now();
  return (60 - now.second) * 1000 - now.millisecond;
}

DueWait& DueWait::Until(int64_t ms_left) {
  if (ms_left > 0) ms_ = std::min(ms_, ms_left);
  return *this;
}

DueWait& DueWait::Until(const Timer& timer, const Clock& clock) {
  return Until(MillisecondsLeft(timer, clock));
}

int DueWait::ms() const { return static_cast<int>(std::clamp<int64_t>(ms_, 1, INT_MAX)); }

}  // namespace zpm
