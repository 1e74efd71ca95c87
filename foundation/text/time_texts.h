// Dates and times as texts, the time-window test, and seconds since 1970 as dates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/process/clock.h"

namespace zpm {

// The country settings of this system: used by every date and time text.
inline constexpr char kDateSeparator = '-';
inline constexpr char kTimeSeparator = ':';
inline constexpr char kThousandsSeparator = ',';

// "Sun".."Sat" for the DOS weekday (0 = Sunday); "Jan".."Dec" for month 1..12.
// Out of range gives "???".
std::string_view WeekdayAbbreviation(int weekday);
std::string_view MonthAbbreviation(int month);

bool IsLeapYear(int year);
// 28..31; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// True when now lies inside the window from start to end, both "HH:MM". An end
// before the start means the window runs over midnight into the next day. Both
// "00:00" means no window is configured: always inside. A text whose hour or minute
// cannot be read is never inside.
bool TimeInWindow(std::string_view start, std::string_view end, const LocalTime& now);

// Seconds since 1 January 1970 00:00 as a calendar date and time, weekday included.
// The mailer stores these as 32-bit values; taken unsigned they last until 2106.
LocalTime SecondsToDate(uint32_t seconds);
// The other way: a calendar date and time (weekday ignored) as seconds since 1970,
// the form in which the mailer stores local times. 0 before 1970, 2^32 - 1 after 2106.
uint32_t DateToSeconds(const LocalTime& date);

// "DD-MM-YY H:MM": day, month and year two digits each, the hour without a leading
// zero. SecondsToText(0) is "01-01-70 0:00".
std::string SecondsToText(uint32_t seconds);

// "Tue 22 Dec 26": weekday, day, month and two-digit year.
std::string DateText(const LocalTime& now);

// The current date and time as a packed DOS date/time.
int32_t NowPacked(const Clock& clock);

}  // namespace zpm
