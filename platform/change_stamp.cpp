/*
 * Takes a file's identity, size and modification time, and decides whether something remembered
 * under an earlier stamp may still be used.
 */
#include "platform/change_stamp.h"

#include <sys/stat.h>
#include <time.h>

namespace zpm {
namespace {

constexpr int64_t kCoarseTickNs = 2'000'000'000;

int64_t Nanoseconds(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

std::optional<ChangeStamp> ChangeStampOf(const std::string& host_path) {
  struct stat st {};
  if (stat(host_path.empty() ? "." : host_path.c_str(), &st) != 0) return std::nullopt;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  ChangeStamp stamp;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.mtime_ns = Nanoseconds(st.st_mtim);
  stamp.size = static_cast<int64_t>(st.st_size);
  // A time in the future (a skewed clock) is never settled.
  stamp.settled = Nanoseconds(now) - stamp.mtime_ns >= kCoarseTickNs;
  return stamp;
}

// An unsettled earlier stamp never counts as current: a second change soon after the first could
// carry the same time. A file changed at 10.0 s and stamped at 11.5 s is unsettled; stamped at
// 12.0 s it is settled.
bool StillCurrent(const std::optional<ChangeStamp>& before, const std::optional<ChangeStamp>& now) {
  return before && now && before->settled && before->SameAs(*now);
}

}  // namespace zpm
