/*
 * Converts local time to ticks, and to epoch seconds and back by the C library's time zone rules.
 */
#include "platform/base/local_time.h"

#include <ctime>

namespace zpm {

uint32_t TicksOf(const LocalTime& time) {
  uint64_t ms = ((time.hour * 60ULL + time.minute) * 60ULL + time.second) * 1000ULL +
                static_cast<uint64_t>(time.millisecond);
  // Noon is 43200000 ms and gives 786521 ticks. A full day would give 1573043, so the last moments
  // before midnight are held at kTicksPerDay.
  uint64_t ticks = ms * 1675ULL / 92000ULL;
  return ticks > kTicksPerDay ? kTicksPerDay : static_cast<uint32_t>(ticks);
}

std::time_t ToUnixTime(const LocalTime& time) {
  std::tm tm{};
  tm.tm_year = time.year - 1900;
  tm.tm_mon = time.month - 1;
  tm.tm_mday = time.day;
  tm.tm_hour = time.hour;
  tm.tm_min = time.minute;
  tm.tm_sec = time.second;
  // A negative value lets mktime decide whether daylight saving applies.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

LocalTime FromUnixTime(std::time_t seconds, int millisecond) {
  std::tm tm{};
  localtime_r(&seconds, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  // A leap second, 60, is folded into 59 to keep the field's range.
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  t.millisecond = millisecond;
  t.weekday = tm.tm_wday;
  return t;
}

}  // namespace zpm
