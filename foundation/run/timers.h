// Timers on the BIOS-style tick count: about 18.2 ticks a second, restarting at 0
// at midnight after 1573040 ticks.
#pragma once

#include <cstdint>

#include "platform/process/clock.h"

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

// The longest a wait blocks when nothing is due sooner: the task manager's poll
// interval. The wait then ends to look at a stop request again, which a signal that
// came just before the wait began did not end.
inline constexpr int64_t kLongestWaitMs = 2000;

// How long a waiting loop blocks: until the earliest of its due moments. A moment
// that has already passed is left out: whatever was due then has been done, or cannot
// be done yet (the mail chime switched off, or outside the audio window), and waiting
// for it again would only spin. With no moment ahead, the longest wait; never 0.
class DueWait {
 public:
  explicit DueWait(int64_t longest_ms = kLongestWaitMs) : ms_(longest_ms) {}
  // A moment ms_left milliseconds from now.
  DueWait& Until(int64_t ms_left);
  // The end of a timer, while it runs.
  DueWait& Until(const Timer& timer, const Clock& clock);
  // The wait in milliseconds, at least 1.
  int ms() const;

 private:
  int64_t ms_;
};

}  // namespace zpm
