#include "platform/files/change_stamp.h"

#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>

#include <mutex>
#include <unordered_map>

namespace zpm {
namespace {

// FAT keeps times in 2-second steps, and a network file system stamps with its
// server's clock: 2 seconds is the tick nothing is known about.
constexpr int64_t kCoarseTickNs = 2'000'000'000;
// Linux's own disk and memory file systems stamp in ns from the kernel's coarse clock,
// which moves every scheduler tick (1 to 10 ms): two changes can share a time only
// within one tick. 50 ms leaves a wide margin.
constexpr int64_t kKernelTickNs = 50'000'000;

bool StampsWithTheKernelClock(long type) {
  constexpr long kTypes[] = {
      0xEF53,      // ext2, ext3, ext4
      0x58465342,  // xfs
      0x9123683E,  // btrfs
      0x01021994,  // tmpfs
      0xF2F52010,  // f2fs
  };
  for (long known : kTypes) {
    if (type == known) return true;
  }
  return false;
}

// The tick of the file system holding path, by device (asked once a device).
int64_t TickOf(dev_t device, const char* path) {
  static std::mutex mutex;
  static std::unordered_map<dev_t, int64_t> ticks;
  std::lock_guard lock(mutex);
  auto known = ticks.find(device);
  if (known != ticks.end()) return known->second;
  struct statfs fs {};
  if (statfs(path, &fs) != 0) return kCoarseTickNs;  // not remembered: ask again
  int64_t tick =
      StampsWithTheKernelClock(static_cast<long>(fs.f_type)) ? kKernelTickNs : kCoarseTickNs;
  ticks.emplace(device, tick);
  return tick;
}

}  // namespace

int64_t NanosecondsOf(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::optional<ChangeStamp> ChangeStampOf(const std::string& host_path) {
  const char* path = host_path.empty() ? "." : host_path.c_str();
  struct stat st {};
  if (stat(path, &st) != 0) return std::nullopt;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  ChangeStamp stamp;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.mtime_ns = NanosecondsOf(st.st_mtim);
  stamp.size = static_cast<int64_t>(st.st_size);
  // A time in the future (a skewed clock) is never settled. The file system's tick is
  // asked only for a stamp younger than the coarse one.
  int64_t age = NanosecondsOf(now) - stamp.mtime_ns;
  stamp.settled = age >= kCoarseTickNs || (age >= 0 && age >= TickOf(st.st_dev, path));
  return stamp;
}

bool StillCurrent(const std::optional<ChangeStamp>& before, const std::optional<ChangeStamp>& now) {
  return before && now && before->settled && before->SameAs(*now);
}

}  // namespace zpm
