#include "platform/process/clock.h"

#include <sys/time.h>

#include <cerrno>
#include <ctime>

#include "platform/files/directory_cache.h"

namespace zpm {

LocalTime SystemClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return FromUnixTime(now.tv_sec, static_cast<int>(now.tv_nsec / 1000000));
}

void SystemClock::Sleep(int ms) {
  if (ms <= 0) return;
  // Whoever sleeps waits for the world to change: the pass's listings are stale after.
  DistrustDirectoryListings();
  timespec left{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace zpm
