// A clock that only moves when told to: Sleep advances it at once.
#pragma once

#include <ctime>

#include "platform/process/clock.h"

namespace zpm::test {

class FakeClock : public Clock {
 public:
  // Starts at the given local date and time.
  explicit FakeClock(int year = 2026, int month = 12, int day = 22, int hour = 12, int minute = 0,
                     int second = 0);

  LocalTime Now() const override;
  void Sleep(int ms) override {
    slept_ms_ += ms;
    Advance(ms);
  }

  void Set(int year, int month, int day, int hour, int minute, int second, int ms = 0);
  void Advance(long long ms);
  // Total milliseconds that Sleep has been asked for.
  long long slept_ms() const { return slept_ms_; }

 private:
  std::time_t seconds_ = 0;
  int ms_ = 0;
  long long slept_ms_ = 0;
};

}  // namespace zpm::test
