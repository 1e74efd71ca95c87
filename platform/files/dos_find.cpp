/*
 * Answers DOS wildcard searches from host directories. FindFiles looks a plain name up directly
 * and has the path resolver list the matches of a pattern; either way FoundFileOf stats the entry,
 * derives its DOS attributes and drops it if the search attribute does not admit it. AnyMatchIn
 * reads the directory itself and applies the same attribute test, but yields only a yes or no.
 */
#include "platform/files/dos_find.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files/change_stamp.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"
#include "platform/files/path_resolver.h"

namespace zpm {

std::optional<uint8_t> HostAttributes(const std::string& host_path, std::string_view name) {
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return std::nullopt;
  return AttributesOfMode(st.st_mode, name);
}

// A read-only regular file ".x" (mode 0444) gets 0x20 | 0x01 | 0x02 = 0x23, and a directory ".d"
// gets 0x12. Only the owner's write bit counts, not whether this process could write.
uint8_t AttributesOfMode(uint32_t mode, std::string_view name) {
  uint8_t attributes = 0;
  if (S_ISDIR(mode)) {
    attributes = attr::kDirectory;
  } else if (S_ISREG(mode)) {
    attributes = attr::kArchive;
    if (!(mode & S_IWUSR)) attributes |= attr::kReadOnly;
  } else {
    attributes = attr::kSystem;
  }
  if (!name.empty() && name[0] == '.') attributes |= attr::kHidden;
  return attributes;
}

bool AdmittedBy(uint8_t attributes, uint8_t search_attributes) {
  // Archive and read-only never keep an entry out. A hidden file (0x22) searched with 0x20 leaves
  // 0x02 and is refused; with 0x22 nothing is left over and it is admitted.
  uint8_t special = attributes & (attr::kHidden | attr::kSystem | attr::kDirectory);
  return (special & ~search_attributes) == 0;
}

namespace {

// The entry as FindFiles reports it, from one stat; no value when it is gone or the
// search attribute does not admit it.
std::optional<FoundFile> FoundFileOf(std::string path, std::string name, uint8_t search) {
  struct stat st {};
  // An entry may vanish after it was listed, and a dangling link fails here too; both are passed
  // over.
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  uint8_t attributes = AttributesOfMode(st.st_mode, name);
  if (!AdmittedBy(attributes, search)) return std::nullopt;
  FoundFile f;
  f.name = std::move(name);
  f.host_path = std::move(path);
  f.attributes = attributes;
  f.size = static_cast<int64_t>(st.st_size);
  f.stamp = DosStampOfUnix(st.st_mtim.tv_sec);
  f.mtime_ns = NanosecondsOf(st.st_mtim);
  return f;
}

}  // namespace

std::vector<FoundFile> FindFiles(std::string_view dos_spec, uint8_t search_attributes) {
  PathParts parts = SplitPath(dos_spec);
  std::string pattern = parts.name + parts.ext;
  std::vector<FoundFile> found;
  if (pattern.empty()) return found;
  if (pattern.find_first_of("*?") == std::string::npos) {
    // A plain name needs no directory scan: the look-up answers whether it exists.
    std::optional<std::string> path = ProcessPathResolver().ExistingHostPath(dos_spec);
    if (!path) return found;
    size_t slash = path->rfind('/');
    // The name comes from the path found, not from the pattern, so it has the host's case.
    std::string name = slash == std::string::npos ? *path : path->substr(slash + 1);
    if (!EqualsIgnoringCase(name, pattern)) return found;
    if (auto file = FoundFileOf(*path, name, search_attributes)) found.push_back(std::move(*file));
    return found;
  }
  PathResolver::Matches matches = ProcessPathResolver().NamesMatching(parts.dir, pattern);
  for (std::string& name : matches.names) {
    // The path is built before name is moved from in the call below.
    std::string path = matches.host_dir + name;
    if (auto file = FoundFileOf(std::move(path), std::move(name), search_attributes)) {
      found.push_back(std::move(*file));
    }
  }
  return found;
}

std::optional<FoundFile> FindFirst(std::string_view dos_spec, uint8_t search_attributes) {
  // Collects and stats every match to return one, so its cost is that of the full search.
  auto all = FindFiles(dos_spec, search_attributes);
  if (all.empty()) return std::nullopt;
  return all.front();
}

bool AnyMatchIn(std::string_view dos_directory, const std::vector<std::string>& patterns,
                uint8_t search_attributes) {
  // An empty directory stays empty and means the current one. Otherwise dir must end in "/",
  // because names are appended to it directly.
  std::string dir = dos_directory.empty() ? std::string() : HostPath(AsDirectory(dos_directory));
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = readdir(d)) {
    std::string_view name(e->d_name);
    // After a hit the remaining entries are skipped, so that the assignment to found below cannot
    // undo it.
    if (found || name == "." || name == "..") continue;
    bool matches = false;
    for (const std::string& pattern : patterns) matches = matches || MatchesWildcard(pattern, name);
    if (!matches) continue;
    std::string path = dir.empty() ? std::string(name) : dir + std::string(name);
    // The stat comes last, for names that match a pattern only.
    auto attributes = HostAttributes(path, name);
    found = attributes && AdmittedBy(*attributes, search_attributes);
  }
  closedir(d);
  return found;
}

}  // namespace zpm
