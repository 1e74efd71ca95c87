/*
 * Checks the time code with a fake clock: timers counted in ticks, the choice of how long to wait,
 * daily time windows, and conversion between seconds and calendar dates. The timer tests set a
 * timer, advance the clock by hand and ask again, so no test really waits. The calendar tests are
 * tables of edge cases, and the seconds table is run in both directions to show that the two
 * conversions agree.
 */
#include <gtest/gtest.h>

#include "foundation/run/timers.h"
#include "foundation/text/time_texts.h"
#include "platform/files/dos_time.h"
#include "tests/support/fake_clock.h"

namespace zpm {
namespace {

using test::FakeClock;

TEST(Timer, ExpiresShortlyAfterMidnightNotAfterTheNextOne) {
  FakeClock clock(2026, 12, 31, 23, 59, 55);
  Timer timer;
  // The timer starts 88 ticks before midnight and runs for 182, so its end lies beyond the last
  // count of the day. Comparing the current count with the end would not do, because the count
  // starts again at 0. At 00:00:06 about 88 + 109 = 197 ticks have passed, and the timer has
  // expired.
  SetTimer(timer, clock, 10);
  EXPECT_EQ(timer.end - timer.start, 182u);  // 10 x 1675 / 92
  clock.Advance(4000);
  EXPECT_FALSE(TimerExpired(timer, clock));
  clock.Advance(2000);  // 00:00:01: the count restarted
  EXPECT_FALSE(TimerExpired(timer, clock));
  EXPECT_EQ(TicksElapsed(timer, clock), 106u);  // 88 before midnight, 18 after
  clock.Advance(5000);                          // 00:00:06
  EXPECT_TRUE(TimerExpired(timer, clock));
}

TEST(Timer, ExpiresAtItsEndDuringTheDay) {
  FakeClock clock(2026, 6, 1, 12, 0, 0);
  Timer timer;
  // Two seconds are 2 x 1675 / 92, about 36 ticks. One second gives about 18 and is too early;
  // three give about 54.
  SetTimer(timer, clock, 2);
  EXPECT_FALSE(TimerExpired(timer, clock));
  clock.Advance(1000);
  EXPECT_FALSE(TimerExpired(timer, clock));
  clock.Advance(2000);
  EXPECT_TRUE(TimerExpired(timer, clock));
  // A timer of 0 seconds has expired as soon as it is set, which the next test uses to get one
  // that has run out.
  Timer zero;
  SetTimer(zero, clock, 0);
  EXPECT_TRUE(TimerExpired(zero, clock));
}

// A wait ends at its earliest moment still ahead; a timer that has run out (its
// work done, or not to be done yet) is no moment at all, and the wait is never 0.
TEST(DueWait, EarliestMomentAheadPassedOnesLeftOut) {
  FakeClock clock(2026, 6, 1, 12, 0, 0);
  Timer expired;
  SetTimer(expired, clock, 0);
  Timer running;
  SetTimer(running, clock, 2);
  EXPECT_EQ(DueWait().ms(), kLongestWaitMs) << "nothing due: the longest wait";
  EXPECT_EQ(DueWait().Until(expired, clock).ms(), kLongestWaitMs);
  // Moments of 0 or less have passed and are left out; taking them as the minimum would make the
  // caller loop without a pause.
  EXPECT_EQ(DueWait().Until(0).Until(-5).ms(), kLongestWaitMs);
  EXPECT_EQ(DueWait().Until(expired, clock).Until(running, clock).ms(),
            MillisecondsLeft(running, clock));
  // About 2000, 700 and 900 ms are ahead, and the smallest wins whatever the order of the calls.
  EXPECT_EQ(DueWait().Until(running, clock).Until(700).Until(900).ms(), 700);
  EXPECT_EQ(DueWait().Until(1).ms(), 1) << "a moment 1 ms ahead is waited for";
  EXPECT_EQ(DueWait(0).ms(), 1) << "never 0";
}

// The weekday is not set here and keeps the default of LocalTime; a test that compares weekdays
// has to fill it in.
LocalTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return LocalTime{
      .year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second};
}

TEST(TimeInWindow, DaytimeOvernightAndYearEnd) {
  struct Case {
    const char* start;
    const char* end;
    LocalTime now;
    bool inside;
  };
  // Both ends belong to the window to the second: 18:00:00 is inside and 18:00:01 is not. A start
  // later than the end means a window over midnight, so 22:00 to 06:00 holds 23:00 and 05:00 but
  // not 12:00. Equal times of 00:00 cover 03:33 as well. A text that is not two digits, a colon
  // and two digits, such as "8:00", gives false.
  const Case cases[] = {
      {"08:00", "18:00", At(2026, 6, 1, 12, 0), true},
      {"08:00", "18:00", At(2026, 6, 1, 7, 59, 59), false},
      {"08:00", "18:00", At(2026, 6, 1, 18, 0, 0), true},
      {"08:00", "18:00", At(2026, 6, 1, 18, 0, 1), false},
      {"22:00", "06:00", At(2026, 6, 1, 23, 0), true},
      {"22:00", "06:00", At(2026, 6, 2, 5, 0), true},  // the window that began yesterday
      {"22:00", "06:00", At(2026, 6, 1, 12, 0), false},
      {"22:00", "06:00", At(2026, 6, 1, 21, 59, 59), false},
      {"23:00", "01:00", At(2026, 12, 31, 23, 59, 59), true},
      {"23:00", "01:00", At(2027, 1, 1, 0, 30), true},
      {"23:00", "01:00", At(2027, 1, 1, 1, 30), false},
      {"00:00", "00:00", At(2026, 6, 1, 3, 33), true},
      {"ab:cd", "06:00", At(2026, 6, 1, 3, 33), false},
      {"8:00", "18:00", At(2026, 6, 1, 12, 0), false},
      {"", "", At(2026, 6, 1, 12, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeInWindow(c.start, c.end, c.now), c.inside)
        << c.start << "-" << c.end << " at " << c.now.day << "." << c.now.month << " " << c.now.hour
        << ":" << c.now.minute << ":" << c.now.second;
  }
}

TEST(SecondsToDate, CalendarEdges) {
  struct Case {
    uint32_t seconds;
    LocalTime date;
  };
  // Weekdays count from Sunday as 0, so 1 January 1970, a Thursday, has 4.
  auto date = [](int y, int mo, int d, int h, int mi, int s, int weekday) {
    LocalTime t = At(y, mo, d, h, mi, s);
    t.weekday = weekday;
    return t;
  };
  const Case cases[] = {
      {0, date(1970, 1, 1, 0, 0, 0, 4)},
      {94694399, date(1972, 12, 31, 23, 59, 59, 0)},
      {951782400, date(2000, 2, 29, 0, 0, 0, 2)},
      {1709210096, date(2024, 2, 29, 12, 34, 56, 4)},
      {0x7FFFFFFF, date(2038, 1, 19, 3, 14, 7, 2)},
      {0x80000000, date(2038, 1, 19, 3, 14, 8, 2)},
      {4107542399, date(2100, 2, 28, 23, 59, 59, 0)},
      {4107542400, date(2100, 3, 1, 0, 0, 0, 1)},  // 2100 is no leap year
      {0xFFFFFFFF, date(2106, 2, 7, 6, 28, 15, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsToDate(c.seconds), c.date) << c.seconds;
    EXPECT_EQ(DateToSeconds(c.date), c.seconds) << c.seconds;
  }
  // Dates outside the range of 32 unsigned bits are held at its ends: a second before 1970 gives
  // 0, and a second past the last moment gives the highest value instead of wrapping to 0.
  EXPECT_EQ(DateToSeconds(At(1969, 12, 31, 23, 59, 59)), 0u);
  EXPECT_EQ(DateToSeconds(At(2106, 2, 7, 6, 28, 16)), 0xFFFFFFFFu);
  EXPECT_EQ(SecondsToText(0), "01-01-70 0:00");
  // 13 x 3600 + 5 x 60 = 47100 seconds after midnight is 13:05. The hour is not padded, as "0:00"
  // above shows.
  EXPECT_EQ(SecondsToText(951782400 + 13 * 3600 + 5 * 60), "29-02-00 13:05");
}

TEST(DateTexts, SeparatorDateAndPackedNow) {
  FakeClock clock(2026, 12, 22, 12, 0, 1);
  EXPECT_EQ(DateText(clock.Now()), "Tue 22 Dec 26");
  // The weekday comes from the field and is not worked out from the date: 5 March 2009 was a
  // Thursday.
  EXPECT_EQ(DateText(At(2009, 3, 5, 0, 0)), "Tue 05 Mar 09");  // weekday as given
  EXPECT_EQ(static_cast<uint32_t>(NowPacked(clock)), PackDosTime(clock.Now()));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  // A month outside 1 to 12 gives 0 days, and month 0 gives question marks for a name, so neither
  // call needs a valid month.
  EXPECT_EQ(DaysInMonth(2026, 13), 0);
  EXPECT_EQ(MonthAbbreviation(0), "???");
}

}  // namespace
}  // namespace zpm
