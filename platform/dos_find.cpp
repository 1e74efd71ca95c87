/*
 * Finds host files by DOS wildcards and attributes. FindFiles splits the spec, collects candidate
 * names by a directory scan or, for a plain name, by one direct lookup, then drops those whose
 * attributes the search does not admit and fills a record for the rest. AnyMatchIn applies the
 * same name and attribute tests to several patterns in one scan, but only answers yes or no.
 */
#include "platform/dos_find.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/dos_time.h"

namespace zpm {
namespace {

// Matches one part (base or extension) of a name.
bool MatchPart(std::string_view pattern, std::string_view part) {
  size_t i = 0;
  for (char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (i < part.size()) ++i;
      continue;
    }
    if (i >= part.size() || UpperAscii(p) != UpperAscii(part[i])) return false;
    ++i;
  }
  // Characters left over mean no match: AB does not match ABC.
  return i == part.size();
}

void SplitAtLastDot(std::string_view text, std::string_view& base, std::string_view& ext) {
  // A.B.C splits into A.B and C. Without a dot the extension is empty, so the pattern * does not
  // match README.TXT, while *.* also matches README.
  size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) {
    base = text;
    ext = {};
  } else {
    base = text.substr(0, dot);
    ext = text.substr(dot + 1);
  }
}

// The names in dir that match pattern, in name order.
void ScanDirectory(const std::string& dir, const std::string& pattern,
                   std::vector<std::string>& names) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    if (MatchesWildcard(pattern, name)) names.emplace_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_ext, name_base, name_ext;
  SplitAtLastDot(pattern, pattern_base, pattern_ext);
  SplitAtLastDot(name, name_base, name_ext);
  return MatchPart(pattern_base, name_base) && MatchPart(pattern_ext, name_ext);
}

std::optional<uint8_t> HostAttributes(const std::string& host_path, std::string_view name) {
  struct stat st {};
  // stat follows symbolic links, so a link gets its target's attributes and a dangling one gets no
  // value.
  if (stat(host_path.c_str(), &st) != 0) return std::nullopt;
  return AttributesOfMode(st.st_mode, name);
}

uint8_t AttributesOfMode(uint32_t mode, std::string_view name) {
  uint8_t attributes = 0;
  if (S_ISDIR(mode)) {
    attributes = attr::kDirectory;
  } else if (S_ISREG(mode)) {
    attributes = attr::kArchive;
    // This is the owner's write bit, not a test of whether this process may write. A regular file
    // of mode 0444 becomes archive plus read-only.
    if (!(mode & S_IWUSR)) attributes |= attr::kReadOnly;
  } else {
    attributes = attr::kSystem;
  }
  if (!name.empty() && name[0] == '.') attributes |= attr::kHidden;
  return attributes;
}

bool AdmittedBy(uint8_t attributes, uint8_t search_attributes) {
  // Only these three bits can exclude a file; archive and read-only never do. A hidden directory
  // needs both bits in search_attributes, and a search with 0 admits ordinary files alone.
  uint8_t special = attributes & (attr::kHidden | attr::kSystem | attr::kDirectory);
  return (special & ~search_attributes) == 0;
}

std::vector<FoundFile> FindFiles(std::string_view dos_spec, uint8_t search_attributes) {
  PathParts parts = SplitPath(dos_spec);
  std::string pattern = parts.name + parts.ext;
  std::vector<FoundFile> found;
  if (pattern.empty()) return found;
  std::string dir = parts.dir.empty() ? std::string() : HostPath(parts.dir);
  std::vector<std::string> names;
  if (pattern.find_first_of("*?") == std::string::npos) {
    // A plain name needs no directory scan: resolve it directly.
    std::string path = HostPath(dos_spec);
    // The name is taken from the end of the resolved path, so the result carries that spelling
    // rather than the caller's.
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && EqualsIgnoringCase(name, pattern)) names.push_back(name);
  } else {
    ScanDirectory(dir, pattern, names);
  }
  for (const std::string& name : names) {
    std::string path = dir.empty() ? name : (dir.back() == '/' ? dir + name : dir + "/" + name);
    struct stat st {};
    auto attributes = HostAttributes(path, name);
    // A file that disappears between the scan and these calls is left out instead of failing the
    // search.
    if (!attributes || !AdmittedBy(*attributes, search_attributes) ||
        stat(path.c_str(), &st) != 0) {
      continue;
    }
    FoundFile f;
    f.name = name;
    f.host_path = path;
    f.attributes = *attributes;
    f.size = static_cast<int64_t>(st.st_size);
    f.stamp = DosStampOfUnix(st.st_mtim.tv_sec);
    f.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    found.push_back(std::move(f));
  }
  return found;
}

std::optional<FoundFile> FindFirst(std::string_view dos_spec, uint8_t search_attributes) {
  // The whole list is built first; a wildcard's first match is the lowest name in byte order, not
  // the first one the directory yields.
  auto all = FindFiles(dos_spec, search_attributes);
  if (all.empty()) return std::nullopt;
  return all.front();
}

bool AnyMatchIn(std::string_view dos_directory, const std::vector<std::string>& patterns,
                uint8_t search_attributes) {
  std::string dir = dos_directory.empty() ? std::string() : HostPath(AsDirectory(dos_directory));
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = readdir(d)) {
    std::string_view name(e->d_name);
    // After the first hit the remaining entries are read but no longer tested, so found cannot be
    // reset by a later name.
    if (found || name == "." || name == "..") continue;
    bool matches = false;
    for (const std::string& pattern : patterns) matches = matches || MatchesWildcard(pattern, name);
    if (!matches) continue;
    // No slash is added here, so a dir that is not empty has to end with one already.
    std::string path = dir.empty() ? std::string(name) : dir + std::string(name);
    auto attributes = HostAttributes(path, name);
    found = attributes && AdmittedBy(*attributes, search_attributes);
  }
  closedir(d);
  return found;
}

}  // namespace zpm
