/*
 * Composes the error report as a list of text lines, without touching a file or the log.
 * RunTimeErrorReport joins fixed headers, the sentence from WhenLine, the reason for the code and
 * the quoted log window lines. The lines carry no line ends and hold CP437 text, so the caller has
 * to add the ends and convert the characters.
 */
#include "manager/run/error_report.h"

#include <cstdio>
#include <map>

#include "manager/context/version.h"

namespace zpm {
namespace {

// 11th, 12th and 13th, not 11st: the last digit alone would get those wrong.
std::string DaySuffix(int day) {
  if (day >= 11 && day <= 13) return "th";
  // The teens are gone by now, so the last digit decides: 21st, 22nd, 23rd, but 20th and 30th.
  switch (day % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

// Only the first half of a sentence: it stops at "produced", and the next report line goes on with
// "a run-time error".
std::string WhenLine(const LocalTime& now) {
  static const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
  static const char* kMonths[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
  char time[16];
  // The hour has no leading zero but the minute has, as in 9:05.
  std::snprintf(time, sizeof time, "%d:%02d", now.hour, now.minute);
  // Weekday 0 is Sunday. Months count from 1, so 1 gives (1 + 11) % 12 = 0, January, and 12 gives
  // 23 % 12 = 11, December; the remainders keep both indexes inside their tables for any value
  // that is not negative.
  return std::string(kWeekdays[now.weekday % 7]) + ", " + std::to_string(now.day) +
         DaySuffix(now.day) + " of " + kMonths[(now.month + 11) % 12] + " at " + time + " " +
         kProductName + " produced";
}

}  // namespace

std::string RunTimeErrorReason(int code) {
  // Each reason begins with a space because it is appended straight to the address.
  static const std::map<int, std::string> kReasons = {
      {2, " due to a missing file."},
      {3, " due to a missing path."},
      {4, " due to too many open files."},
      {5, " because accessing an unknown file was denied."},
      {6, " due to an unknown file handler."},
      {15, " due to an unknown drive name."},
      {100, " due to an input error."},
      {101, " due to an output error."},
      {102, " due to a missing file name."},
      {103, " because an unknown file was not open."},
      {106, " due to an invalid decimal value."},
      {150, " because the used disk is write protected."},
      {152, " because the used drive was not ready."},
      {154, " due to a CRC checksum error."},
      {157, " due to an unknown device."},
      {158, " because sector was not found."},
      {200, " because of division by zero."},
      {209, " due to an internal overlay error."},
  };
  auto found = kReasons.find(code);
  // The fallback begins with a full stop instead, which closes the sentence after the address
  // before a new one starts.
  return found == kReasons.end() ? ". The reason is unknown." : found->second;
}

std::vector<std::string> RunTimeErrorReport(const LocalTime& now, int code,
                                            const std::string& address,
                                            const std::vector<std::string>& log_window_lines) {
  std::vector<std::string> lines = {
      std::string(kProductName) + " " + std::string(kVersionText) + " \xF9 Run-time error logfile",
      "Linux edition; report written when the program stopped on an error",
      "",
      WhenLine(now),
      "a run-time error " + std::to_string(code) + " at " + address + RunTimeErrorReason(code),
      "",
      std::string(kProductName) + " window:",
      "",
  };
  for (const std::string& line : log_window_lines) {
    // Only lines of length zero are left out; a line of blanks is kept, and the quotes make it
    // visible.
    if (!line.empty()) lines.push_back("\"" + line + "\"");
  }
  lines.push_back("");
  lines.push_back(std::string(kProductName) +
                  " returned to the operating system with the errorlevel 1. This");
  lines.push_back("was due to a run-time error. If you can't resolve the problem by yourself");
  lines.push_back("ask in your FidoNet support echo or of your network coordinator; when");
  lines.push_back("enquiring assistance please send your configuration exported along this file.");
  return lines;
}

}  // namespace zpm
