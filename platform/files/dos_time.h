// Packed DOS date and time stamps.
//
// A file's DOS stamp is its mtime in local time, packed as date << 16 | time with
// 2-second resolution; times before 1980 count as 1 January 1980 00:00.
#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

#include "platform/base/local_time.h"

namespace zpm {

uint32_t PackDosTime(const LocalTime& time);
LocalTime UnpackDosTime(uint32_t packed);
uint32_t DosStampOfUnix(std::time_t seconds);

// Sets the modification time of a host path; false when that fails.
bool SetHostFileTime(const char* host_path, std::time_t seconds, long nanoseconds = 0);

}  // namespace zpm
