#include "foundation/text/time_texts.h"

#include <array>
#include <optional>

#include "foundation/text/number_texts.h"
#include "platform/files/dos_time.h"

namespace zpm {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<int, 12> kDaysPerMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Minutes of the day of an "HH:MM" text: hours from characters 1..2, minutes from
// characters 4..5.
std::optional<int> MinutesOf(std::string_view text) {
  if (text.size() < 5) return std::nullopt;
  auto hours = ReadNumber(text.substr(0, 2));
  auto minutes = ReadNumber(text.substr(3, 2));
  if (!hours || !minutes || *hours < 0 || *minutes < 0) return std::nullopt;
  return static_cast<int>(*hours * 60 + *minutes);
}

// Days since 1 January 1970 as year, month and day of the Gregorian calendar.
void CivilFromDays(int64_t days, LocalTime& date) {
  days += 719468;
  int64_t era = days / 146097;
  int64_t day_of_era = days - era * 146097;
  int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  int64_t shifted_month = (5 * day_of_year + 2) / 153;  // March = 0
  date.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  date.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
}

// The inverse: days since 1 January 1970 of a Gregorian date.
int64_t DaysFromCivil(int year, int month, int day) {
  int64_t y = year - (month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t year_of_era = y - era * 400;
  int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

std::string TwoDigits(int value) { return PadLeft(value % 100, 2, '0'); }

}  // namespace

std::string_view WeekdayAbbreviation(int weekday) {
  return weekday >= 0 && weekday < 7 ? kWeekdays[static_cast<size_t>(weekday)] : "???";
}

std::string_view MonthAbbreviation(int month) {
  return month >= 1 && month <= 12 ? kMonths[static_cast<size_t>(month - 1)] : "???";
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return kDaysPerMonth[static_cast<size_t>(month - 1)] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TimeInWindow(std::string_view start, std::string_view end, const LocalTime& now) {
  auto from = MinutesOf(start);
  auto to = MinutesOf(end);
  if (!from || !to) return false;
  if (*from == 0 && *to == 0) return true;
  // The window starts at second 0 of its first minute and ends at second 0 of its last.
  int now_seconds = (now.hour * 60 + now.minute) * 60 + now.second;
  int start_seconds = *from * 60;
  int end_seconds = *to * 60;
  if (end_seconds >= start_seconds) {
    return now_seconds >= start_seconds && now_seconds <= end_seconds;
  }
  // Over midnight: the window began today and ends tomorrow, or began yesterday.
  return now_seconds >= start_seconds || now_seconds <= end_seconds;
}

LocalTime SecondsToDate(uint32_t seconds) {
  LocalTime date;
  int64_t days = seconds / 86400;
  uint32_t rest = seconds % 86400;
  CivilFromDays(days, date);
  date.hour = static_cast<int>(rest / 3600);
  date.minute = static_cast<int>(rest % 3600 / 60);
  date.second = static_cast<int>(rest % 60);
  date.weekday = static_cast<int>((days + 4) % 7);  // 1 January 1970 was a Thursday
  return date;
}

uint32_t DateToSeconds(const LocalTime& date) {
  int64_t seconds = DaysFromCivil(date.year, date.month, date.day) * 86400 + date.hour * 3600 +
                    date.minute * 60 + date.second;
  if (seconds < 0) return 0;
  if (seconds > INT64_C(0xFFFFFFFF)) return 0xFFFFFFFF;
  return static_cast<uint32_t>(seconds);
}

std::string SecondsToText(uint32_t seconds) {
  LocalTime t = SecondsToDate(seconds);
  return TwoDigits(t.day) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.year) + " " +
         std::to_string(t.hour) + ":" + TwoDigits(t.minute);
}

std::string DateText(const LocalTime& now) {
  return std::string(WeekdayAbbreviation(now.weekday)) + " " + TwoDigits(now.day) + " " +
         std::string(MonthAbbreviation(now.month)) + " " + TwoDigits(now.year);
}

int32_t NowPacked(const Clock& clock) { return static_cast<int32_t>(PackDosTime(clock.Now())); }

}  // namespace zpm
