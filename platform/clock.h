// The one source of local date and time, and of the BIOS-style tick count.
//
// Everything that waits or measures time goes through a Clock, so that tests can
// use a fake clock and never sleep through a delay.
#pragma once

#include <cstdint>
#include <ctime>

namespace zpm {

struct LocalTime {
  int year = 1980;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;   // 0..59
  int second = 0;   // 0..59
  int millisecond = 0;
  int weekday = 2;  // 0 = Sunday; 1 January 1980 was a Tuesday

  bool operator==(const LocalTime&) const = default;
};

// Ticks since local midnight: 1573040 a day, about 18.2 a second.
constexpr uint32_t kTicksPerDay = 1573040;

// The tick count of a time of day.
uint32_t TicksOf(const LocalTime& time);

// Seconds since the epoch of a local time (weekday is ignored), and back.
std::time_t ToUnixTime(const LocalTime& time);
LocalTime FromUnixTime(std::time_t seconds, int millisecond = 0);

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
