// Where the directories of DOS-style names were last found on the host: a small memo
// that spares a look-up the walk through every parent of its directory.
//
// A place is recalled for three seconds after it was proven (each of its components
// found in its parent's validated listing, or existing as written), a little longer
// than the task manager's poll. The directory itself is still looked at on every use,
// so one that went away is noticed at once; what a recalled place can miss for those
// seconds is only a new directory that would now win the case-blind match over the
// old one (the same name in other case).
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace zpm {

class DirectoryPlaces {
 public:
  // The host directory remembered for key, when proven within the last three seconds.
  std::optional<std::string> Recall(const std::string& key);
  void Remember(const std::string& key, const std::string& host_dir);
  // Forgets every place at or below host directory host_dir (it could not be read).
  void ForgetUnder(const std::string& host_dir);
  // Forgets every place below host directory host_dir, which itself stays (its
  // entries changed, so a place found in it may no longer win).
  void ForgetInside(const std::string& host_dir);
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  struct Place {
    std::string host_dir;
    Clock::time_point proven;
  };
  void ForgetWhere(const std::string& host_dir, bool itself);

  std::mutex mutex_;
  std::unordered_map<std::string, Place> places_;
};

}  // namespace zpm
