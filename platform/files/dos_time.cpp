/*
 * Converts between Unix seconds, local calendar time and the packed DOS stamp, and sets a host
 * file's modification time.
 */
#include "platform/files/dos_time.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/files/directory_cache.h"

namespace zpm {

uint32_t PackDosTime(const LocalTime& t) {
  // The smallest valid stamp: month 1 and day 1 in the date half, midnight in the time half.
  if (t.year < 1980) return (1u << 5 | 1u) << 16;
  uint32_t year = static_cast<uint32_t>(t.year - 1980);
  // The year has seven bits, so years after 2107 are held at 2107 rather than spilling out of the
  // field.
  if (year > 127) year = 127;
  uint32_t date = year << 9 | static_cast<uint32_t>(t.month) << 5 | static_cast<uint32_t>(t.day);
  uint32_t time = static_cast<uint32_t>(t.hour) << 11 | static_cast<uint32_t>(t.minute) << 5 |
                  static_cast<uint32_t>(t.second / 2);
  // For 17 May 2024 13:45:31 the date is 44, 5, 17 packed to 22705 and the time 13, 45, 15 packed
  // to 28079; the odd second is lost.
  return date << 16 | time;
}

LocalTime UnpackDosTime(uint32_t packed) {
  uint32_t date = packed >> 16, time = packed & 0xFFFF;
  LocalTime t;
  t.year = 1980 + static_cast<int>(date >> 9);
  t.month = static_cast<int>(date >> 5 & 15);
  t.day = static_cast<int>(date & 31);
  t.hour = static_cast<int>(time >> 11);
  t.minute = static_cast<int>(time >> 5 & 63);
  t.second = static_cast<int>(time & 31) * 2;
  return t;
}

uint32_t DosStampOfUnix(std::time_t seconds) { return PackDosTime(FromUnixTime(seconds)); }

bool SetHostFileTime(const char* host_path, std::time_t seconds, long nanoseconds) {
  timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = seconds;
  times[1].tv_nsec = nanoseconds;
  bool set = utimensat(AT_FDCWD, host_path, times, 0) == 0;
  DistrustDirectoryListings();  // a directory's own stamp may have moved
  return set;
}

}  // namespace zpm
