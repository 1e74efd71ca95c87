// What tells whether a file or directory read before may have changed since: its
// identity (device, inode), modification time in nanoseconds and size.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace zpm {

struct ChangeStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t mtime_ns = 0;
  int64_t size = 0;
  // Taken at least one tick of the file system's clock after the last change: 2
  // seconds (FAT, network file systems, anything not known), 50 ms on Linux's own
  // disk and memory file systems, which stamp from the kernel's clock. A younger stamp
  // proves nothing: two changes within one tick can leave time and size as they were.
  bool settled = false;
  bool SameAs(const ChangeStamp& o) const {
    return device == o.device && inode == o.inode && mtime_ns == o.mtime_ns && size == o.size;
  }
};

// A file time of the host (stat's st_mtim, st_ctim) in nanoseconds.
int64_t NanosecondsOf(const timespec& t);

// The stamp of a host path (symbolic links followed); nothing when it does not exist.
std::optional<ChangeStamp> ChangeStampOf(const std::string& host_path);

// True when what was read under `before` is certainly still current under `now`.
bool StillCurrent(const std::optional<ChangeStamp>& before, const std::optional<ChangeStamp>& now);

}  // namespace zpm
