/*
 * Turns DOS-style names into host paths and takes such names apart. HostPath swaps a drive letter
 * for its directory, splits the rest at either slash and hands the components to
 * ResolveComponents, which matches them against the disk regardless of case. Components that match
 * nothing stay as written, so a file yet to be created gets a path too. The splitting helpers at
 * the end work on the text alone.
 */
#include "platform/dos_path.h"

#include <sys/stat.h>

#include <vector>

#include "platform/directory_cache.h"
#include "platform/environment.h"

namespace zpm {

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// Bytes outside a..z pass unchanged whatever the locale, so multi-byte characters survive but
// accented letters keep their case.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::optional<std::string> DriveDirectory(char letter) {
  char upper = UpperAscii(letter);
  if (upper < 'A' || upper > 'Z') return std::nullopt;
  std::string mapped = GetEnv(std::string("ZPM_DRIVE_") + upper);
  // A letter with an empty mapping stands for the host's root, so A to Z always yield a directory.
  return mapped.empty() ? std::string("/") : mapped;
}

bool DriveExists(char letter) {
  auto dir = DriveDirectory(letter);
  struct stat st {};
  return dir && stat(dir->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

std::string Join(const std::string& dir, const std::string& name) {
  std::string joined = dir;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

struct Resolved {
  std::string path;
  bool matched = true;  // every component so far names an existing entry
};

// Resolves components [0, count) below base. The whole exact name is tried with one
// lstat first, so a name written in the host's case costs a single call; otherwise the
// parent is resolved the same way and the last component is looked up in the
// (validated) listing of the parent.
Resolved ResolveComponents(const std::string& base, const std::vector<std::string>& parts,
                           size_t count) {
  std::string exact = base;
  for (size_t i = 0; i < count; ++i) exact = Join(exact, parts[i]);
  struct stat st {};
  // lstat lets a dangling link count as existing; a count of 0 ends the recursion at base.
  if (count == 0 || lstat(exact.c_str(), &st) == 0) return {exact, true};
  Resolved parent = ResolveComponents(base, parts, count - 1);
  const std::string& component = parts[count - 1];
  // Below an unmatched parent there is nothing to search, so the rest is appended as written: with
  // only /srv/mail present, /srv + MAIL, NEW, A.TXT gives /srv/mail/NEW/A.TXT.
  if (parent.matched && component != "." && component != "..") {
    if (auto found = FindInDirectoryIgnoringCase(parent.path, component)) {
      return {Join(parent.path, *found), true};
    }
    parent.matched = false;
  }
  return {Join(parent.path, component), parent.matched};
}

}  // namespace

std::string HostPath(std::string_view dos_name) {
  std::string base;
  std::string_view rest = dos_name;
  // "C:X" and "C:\X" both start at the drive's directory; "1:X" has no drive and stays an ordinary
  // component.
  if (rest.size() >= 2 && rest[1] == ':' && DriveDirectory(rest[0])) {
    base = *DriveDirectory(rest[0]);
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    base.assign(1, '/');
  }
  bool trailing = !rest.empty() && IsSeparator(rest.back());

  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= rest.size()) {
    size_t end = pos;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    // Empty runs are skipped, so doubled, leading and trailing separators add no component.
    if (end > pos) parts.emplace_back(rest.substr(pos, end - pos));
    pos = end + 1;
  }
  std::string result = ResolveComponents(base, parts, parts.size()).path;
  if (trailing && (result.empty() || result.back() != '/')) result += '/';
  return result;
}

PathParts SplitPath(std::string_view dos_name) {
  PathParts parts;
  size_t cut = 0;
  for (size_t i = 0; i < dos_name.size(); ++i) {
    // The last separator wins, or a colon at index 1: "C:A.TXT" splits into "C:", "A" and ".TXT".
    if (IsSeparator(dos_name[i]) || (i == 1 && dos_name[i] == ':')) cut = i + 1;
  }
  parts.dir = std::string(dos_name.substr(0, cut));
  std::string_view file = dos_name.substr(cut);
  // Only the last dot counts: "A.TAR.GZ" gives "A.TAR" and ".GZ", while ".rc" has an empty name.
  size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.ext = std::string(file.substr(dot));
  }
  return parts;
}

bool HasWildcards(std::string_view dos_name) {
  PathParts parts = SplitPath(dos_name);
  std::string file = parts.name + parts.ext;
  return file.find_first_of("*?") != std::string::npos;
}

std::string AsDirectory(std::string_view dir) {
  std::string result(dir);
  if (!result.empty() && !IsSeparator(result.back())) result += '\\';
  return result;
}

}  // namespace zpm
