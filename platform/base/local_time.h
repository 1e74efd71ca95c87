// A local date and time, the BIOS-style tick count of a time of day, and the
// conversions to and from seconds since the epoch: plain values every floor of
// the platform reads (file stamps as well as the clock).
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

}  // namespace zpm
