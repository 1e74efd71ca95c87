#include "platform/files/directory_listings.h"

#include <dirent.h>

#include <algorithm>
#include <list>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/files/change_stamp.h"
#include "platform/files/dos_names.h"

namespace zpm {
namespace {

// Enough for every directory one pass of the task manager looks at, with room for
// the parents of their configured names.
constexpr size_t kMaxListings = 64;

using Names = std::vector<std::string>;

struct Listing {
  ChangeStamp stamp;
  // Folded name -> every name that folds to it, in byte order.
  std::unordered_map<std::string, Names> by_folded;
  // Built by the first wildcard search: most listings (the parents of configured
  // directories) only ever answer names.
  bool indexed = false;
  // (folded name, name), sorted: the names that start with a literal prefix.
  std::vector<std::pair<std::string, std::string>> sorted;
  // Folded extension (after the last dot, "" without one) -> names.
  std::unordered_map<std::string, Names> by_extension;
};

std::string FoldedExtension(const std::string& folded) {
  size_t dot = folded.rfind('.');
  return dot == std::string::npos ? std::string() : folded.substr(dot + 1);
}

void BuildIndex(Listing& listing) {
  if (listing.indexed) return;
  for (const auto& [folded, names] : listing.by_folded) {
    for (const std::string& name : names) {
      listing.by_extension[FoldedExtension(folded)].push_back(name);
      listing.sorted.emplace_back(folded, name);
    }
  }
  std::sort(listing.sorted.begin(), listing.sorted.end());
  for (auto& [ext, names] : listing.by_extension) std::sort(names.begin(), names.end());
  listing.indexed = true;
}

// Reads the directory; the stamp is taken before reading so a change during the
// read leaves a stamp that no longer matches.
std::optional<Listing> ReadListing(const std::string& dir, const ChangeStamp& stamp) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  Listing listing;
  listing.stamp = stamp;
  while (dirent* e = readdir(d)) {
    std::string name(e->d_name);
    if (name == "." || name == "..") continue;
    listing.by_folded[UpperAscii(name)].push_back(std::move(name));
  }
  closedir(d);
  for (auto& [folded, names] : listing.by_folded) {
    if (names.size() > 1) std::sort(names.begin(), names.end());
  }
  return listing;
}

// The literal start of a pattern's name part (before its last dot), folded: every
// name the pattern matches starts with it.
std::string LiteralStart(const std::string& pattern) {
  size_t dot = pattern.rfind('.');
  std::string base = dot == std::string::npos ? pattern : pattern.substr(0, dot);
  return UpperAscii(base.substr(0, base.find_first_of("*?")));
}

// The pattern's extension when it holds no wildcard: every match has exactly it.
std::optional<std::string> LiteralExtension(const std::string& pattern) {
  size_t dot = pattern.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : pattern.substr(dot + 1);
  if (ext.find_first_of("*?") != std::string::npos) return std::nullopt;
  return UpperAscii(ext);
}

void AddMatches(Listing& listing, const std::string& pattern, Names& out) {
  BuildIndex(listing);
  std::string start = LiteralStart(pattern);
  auto first = std::lower_bound(listing.sorted.begin(), listing.sorted.end(),
                                std::make_pair(start, std::string()));
  auto last = listing.sorted.end();
  if (!start.empty()) {
    last = first;
    while (last != listing.sorted.end() && last->first.compare(0, start.size(), start) == 0) {
      ++last;
    }
  }
  size_t by_start = static_cast<size_t>(last - first);
  if (auto ext = LiteralExtension(pattern)) {
    auto bucket = listing.by_extension.find(*ext);
    if (bucket == listing.by_extension.end()) return;
    if (bucket->second.size() < by_start) {
      for (const std::string& name : bucket->second) {
        if (MatchesWildcard(pattern, name)) out.push_back(name);
      }
      return;
    }
  }
  for (auto it = first; it != last; ++it) {
    if (MatchesWildcard(pattern, it->second)) out.push_back(it->second);
  }
}

// "/a/b/" and "/a/b" share one listing.
std::string ListingKey(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

// Most recently used first; a listing that fails validation is replaced.
class DirectoryListings::Memo {
 public:
  // The listing of dir as it is now, used under the lock; false when unreadable.
  template <typename Use>
  bool WithListing(const std::string& name, Use use) {
    std::string dir = ListingKey(name);
    {
      std::lock_guard lock(mutex_);
      if (Listing* trusted = Trusted(dir)) {
        use(*trusted);
        return true;
      }
    }
    std::optional<ChangeStamp> stamp = ChangeStampOf(dir);
    if (!stamp) return false;
    std::lock_guard lock(mutex_);
    Listing* listing = Valid(dir, *stamp);
    if (!listing) listing = Store(dir, *stamp);
    if (!listing) return false;
    if (passes_ > 0 && listing->stamp.settled) trusted_.insert(dir);
    use(*listing);
    return true;
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    trusted_.clear();
  }

  void BeginPass() {
    std::lock_guard lock(mutex_);
    ++passes_;
  }

  void EndPass() {
    std::lock_guard lock(mutex_);
    if (--passes_ == 0) trusted_.clear();
  }

  void Distrust() {
    std::lock_guard lock(mutex_);
    trusted_.clear();
  }

  void Changed(const std::string& name) {
    std::string dir = ListingKey(name);
    std::lock_guard lock(mutex_);
    trusted_.erase(dir);
    std::erase_if(entries_, [&](const Entry& entry) { return entry.first == dir; });
  }

 private:
  using Entry = std::pair<std::string, Listing>;

  // The listing trusted for this pass, when there is one (under the lock).
  Listing* Trusted(const std::string& dir) {
    if (passes_ == 0 || !trusted_.contains(dir)) return nullptr;
    for (Entry& entry : entries_) {
      if (entry.first == dir) return &entry.second;
    }
    trusted_.erase(dir);
    return nullptr;
  }

  Listing* Valid(const std::string& dir, const ChangeStamp& stamp) {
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

  Listing* Store(const std::string& dir, const ChangeStamp& stamp) {
    std::optional<Listing> listing = ReadListing(dir, stamp);
    if (!listing) return nullptr;
    entries_.emplace_front(dir, std::move(*listing));
    if (entries_.size() > kMaxListings) entries_.pop_back();
    return &entries_.front().second;
  }

  std::mutex mutex_;
  std::list<Entry> entries_;
  int passes_ = 0;
  // Directories whose listing was validated in the current pass.
  std::unordered_set<std::string> trusted_;
};

DirectoryListings::DirectoryListings() : memo_(std::make_unique<Memo>()) {}

DirectoryListings::~DirectoryListings() = default;

std::optional<std::string> DirectoryListings::LookUp(const std::string& dir,
                                                     const std::string& name) {
  std::string found;
  bool readable = memo_->WithListing(dir, [&](const Listing& listing) {
    auto it = listing.by_folded.find(UpperAscii(name));
    if (it == listing.by_folded.end()) return;
    const Names& names = it->second;
    bool exact = std::binary_search(names.begin(), names.end(), name);
    found = exact ? name : names.front();
  });
  if (!readable) return std::nullopt;
  return found;
}

std::optional<std::vector<std::string>> DirectoryListings::NamesMatching(
    const std::string& dir, std::span<const std::string> patterns) {
  Names names;
  bool readable = memo_->WithListing(dir, [&](Listing& listing) {
    for (const std::string& pattern : patterns) AddMatches(listing, pattern, names);
  });
  if (!readable) return std::nullopt;
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void DirectoryListings::BeginPass() { memo_->BeginPass(); }

void DirectoryListings::EndPass() { memo_->EndPass(); }

void DirectoryListings::Distrust() { memo_->Distrust(); }

void DirectoryListings::Changed(const std::string& dir) { memo_->Changed(dir); }

void DirectoryListings::Clear() { memo_->Clear(); }

}  // namespace zpm
