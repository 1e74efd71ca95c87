#include "platform/files/directory_places.h"

#include <chrono>
#include <mutex>
#include <unordered_map>

namespace zpm {
namespace {

using Clock = std::chrono::steady_clock;

// Longer than the task manager's 2-second poll, so a quiet poll proves no place and
// every other poll proves them all again; short enough that a new directory that wins
// the case-blind match is taken within seconds.
constexpr auto kPlaceLifetime = std::chrono::seconds(3);
constexpr size_t kMaxPlaces = 256;

struct Place {
  std::string host_dir;
  Clock::time_point proven;
};

class Places {
 public:
  std::optional<std::string> Recall(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = places_.find(key);
    if (it == places_.end()) return std::nullopt;
    if (Clock::now() - it->second.proven >= kPlaceLifetime) {
      places_.erase(it);
      return std::nullopt;
    }
    return it->second.host_dir;
  }

  void Remember(const std::string& key, const std::string& host_dir) {
    std::lock_guard lock(mutex_);
    if (places_.size() >= kMaxPlaces) places_.clear();
    places_[key] = Place{host_dir, Clock::now()};
  }

  void ForgetUnder(const std::string& host_dir) {
    std::lock_guard lock(mutex_);
    std::erase_if(places_, [&](const auto& entry) {
      const std::string& dir = entry.second.host_dir;
      return dir.compare(0, host_dir.size(), host_dir) == 0 &&
             (dir.size() == host_dir.size() || dir[host_dir.size()] == '/');
    });
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    places_.clear();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, Place> places_;
};

Places& Memo() {
  static Places places;
  return places;
}

}  // namespace

std::optional<std::string> RecallDirectoryPlace(const std::string& key) {
  return Memo().Recall(key);
}

void RememberDirectoryPlace(const std::string& key, const std::string& host_dir) {
  Memo().Remember(key, host_dir);
}

void ForgetDirectoryPlacesUnder(const std::string& host_dir) { Memo().ForgetUnder(host_dir); }

void ForgetDirectoryPlaces() { Memo().Clear(); }

}  // namespace zpm
