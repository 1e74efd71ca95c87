#include "platform/directory_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <list>
#include <mutex>
#include <unordered_map>

#include "platform/change_stamp.h"
#include "platform/dos_path.h"

namespace zpm {
namespace {

constexpr size_t kMaxListings = 32;

struct Match {
  std::string first;     // the first name in byte order with this folded form
  bool several = false;  // more than one name folds to it: the exact name may differ
};

struct Listing {
  ChangeStamp stamp;
  std::unordered_map<std::string, Match> by_folded;
};

// Reads the directory; the stamp is taken before reading so a change during the
// read leaves a stamp that no longer matches.
std::optional<Listing> ReadListing(const std::string& dir, const ChangeStamp& stamp) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  Listing listing;
  listing.stamp = stamp;
  while (dirent* e = readdir(d)) {
    std::string name(e->d_name);
    auto [it, added] = listing.by_folded.try_emplace(UpperAscii(name), Match{name, false});
    if (added) continue;
    it->second.several = true;
    if (name < it->second.first) it->second.first = name;
  }
  closedir(d);
  return listing;
}

// Most recently used first; a listing that fails validation is replaced.
class ListingCache {
 public:
  std::optional<std::string> Find(const std::string& dir, const std::string& name) {
    std::optional<ChangeStamp> stamp = ChangeStampOf(dir);
    if (!stamp) return std::nullopt;
    std::lock_guard lock(mutex_);
    const Listing* listing = Valid(dir, *stamp);
    if (!listing) listing = Store(dir, *stamp);
    if (!listing) return std::nullopt;
    auto it = listing->by_folded.find(UpperAscii(name));
    if (it == listing->by_folded.end()) return std::nullopt;
    if (it->second.several && it->second.first != name && Exists(dir, name)) return name;
    return it->second.first;
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  using Entry = std::pair<std::string, Listing>;

  static bool Exists(const std::string& dir, const std::string& name) {
    struct stat st {};
    std::string path = dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return lstat(path.c_str(), &st) == 0;
  }

  const Listing* Valid(const std::string& dir, const ChangeStamp& stamp) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first != dir) continue;
      if (!StillCurrent(it->second.stamp, stamp)) {
        entries_.erase(it);
        return nullptr;
      }
      entries_.splice(entries_.begin(), entries_, it);
      return &entries_.front().second;
    }
    return nullptr;
  }

  const Listing* Store(const std::string& dir, const ChangeStamp& stamp) {
    std::optional<Listing> listing = ReadListing(dir, stamp);
    if (!listing) return nullptr;
    entries_.emplace_front(dir, std::move(*listing));
    if (entries_.size() > kMaxListings) entries_.pop_back();
    return &entries_.front().second;
  }

  std::mutex mutex_;
  std::list<Entry> entries_;
};

// The path layer's own memo, like the kernel's dentry cache: one per process so every
// caller of HostPath shares it; bounded and validated on every use.
ListingCache& Cache() {
  static ListingCache cache;
  return cache;
}

}  // namespace

std::optional<std::string> FindInDirectoryIgnoringCase(const std::string& dir,
                                                       const std::string& name) {
  return Cache().Find(dir, name);
}

void ForgetDirectoryListings() { Cache().Clear(); }

}  // namespace zpm
