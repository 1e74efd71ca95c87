/*
 * Keeps simulated time as whole seconds plus a millisecond remainder; Set replaces both, Advance
 * moves them forward and Now turns them back into local date and time fields.
 */
#include "tests/support/fake_clock.h"

namespace zpm::test {

FakeClock::FakeClock(int year, int month, int day, int hour, int minute, int second) {
  Set(year, month, day, hour, minute, second);
}

LocalTime FakeClock::Now() const { return FromUnixTime(seconds_, ms_); }

void FakeClock::Set(int year, int month, int day, int hour, int minute, int second, int ms) {
  LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  seconds_ = ToUnixTime(t);
  ms_ = ms;
}

void FakeClock::Advance(long long ms) {
  if (ms <= 0) return;
  // The old remainder joins the sum before the split: at 700 ms, advancing by 1500 gives 2200, so
  // 2 seconds are added and 200 ms stay.
  long long total = static_cast<long long>(ms_) + ms;
  seconds_ += static_cast<std::time_t>(total / 1000);
  ms_ = static_cast<int>(total % 1000);
}

}  // namespace zpm::test
