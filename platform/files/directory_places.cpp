#include "platform/files/directory_places.h"

namespace zpm {
namespace {

// Longer than the task manager's 2-second poll, so a quiet poll proves no place and
// every other poll proves them all again; short enough that a new directory that wins
// the case-blind match is taken within seconds.
constexpr auto kPlaceLifetime = std::chrono::seconds(3);
constexpr size_t kMaxPlaces = 256;

}  // namespace

std::optional<std::string> DirectoryPlaces::Recall(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto it = places_.find(key);
  if (it == places_.end()) return std::nullopt;
  if (Clock::now() - it->second.proven >= kPlaceLifetime) {
    places_.erase(it);
    return std::nullopt;
  }
  return it->second.host_dir;
}

void DirectoryPlaces::Remember(const std::string& key, const std::string& host_dir) {
  std::lock_guard lock(mutex_);
  if (places_.size() >= kMaxPlaces) places_.clear();
  places_[key] = Place{host_dir, Clock::now()};
}

void DirectoryPlaces::ForgetUnder(const std::string& host_dir) { ForgetWhere(host_dir, true); }

void DirectoryPlaces::ForgetInside(const std::string& host_dir) { ForgetWhere(host_dir, false); }

void DirectoryPlaces::ForgetWhere(const std::string& host_dir, bool itself) {
  std::lock_guard lock(mutex_);
  std::erase_if(places_, [&](const auto& entry) {
    const std::string& dir = entry.second.host_dir;
    if (dir.compare(0, host_dir.size(), host_dir) != 0) return false;
    return dir.size() == host_dir.size() ? itself : dir[host_dir.size()] == '/';
  });
}

void DirectoryPlaces::Clear() {
  std::lock_guard lock(mutex_);
  places_.clear();
}

}  // namespace zpm
