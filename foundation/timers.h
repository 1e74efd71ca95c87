// Timers on the BIOS-style tick count: about 18.2 ticks a second, restarting at 0
// at midnight after 1573040 ticks.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace zpm {

struct Timer {
  uint32_t start = 0;  // ticks when set
  uint32_t end = 0;    // start + the length; may lie beyond midnight's count
};

// seconds x 1675 / 92, truncated.
uint32_t SecondsToTicks(uint32_t seconds);

// Starts the timer now for the given number of seconds.
void SetTimer(Timer& timer, const Clock& clock, uint32_t seconds);

// True once the end has been reached, also when the count restarted at midnight
// since the timer was set. A timer longer than a day never expires.
bool TimerExpired(const Timer& timer, const Clock& clock);

// Ticks since the timer was set, across one midnight.
uint32_t TicksElapsed(const Timer& timer, const Clock& clock);

// Milliseconds until the timer runs out (0 once it has), for a wait that must end
// by then.
int64_t MillisecondsLeft(const Timer& timer, const Clock& clock);

// Milliseconds until the clock's next minute begins, for waits that keep a clock shown.
int64_t MillisecondsToNextMinute(const Clock& clock);

}  // namespace zpm
