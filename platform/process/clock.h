// The one source of local date and time, and of the BIOS-style tick count.
//
// Everything that waits or measures time goes through a Clock, so that tests can
// use a fake clock and never sleep through a delay.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/base/local_time.h"

namespace zpm {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() const = 0;
  // Blocks for about ms milliseconds. A fake clock only advances.
  virtual void Sleep(int ms) = 0;

  uint32_t Ticks() const { return TicksOf(Now()); }
  std::time_t UnixNow() const { return ToUnixTime(Now()); }
};

// The host's real-time clock in the local time zone.
class SystemClock : public Clock {
 public:
  LocalTime Now() const override;
  void Sleep(int ms) override;
};

}  // namespace zpm
