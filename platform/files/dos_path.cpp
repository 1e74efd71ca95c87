#include "platform/files/dos_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/base/environment.h"
#include "platform/files/directory_cache.h"
#include "platform/files/directory_places.h"
#include "platform/files/working_directory.h"

namespace zpm {

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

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
  return mapped.empty() ? RootDirectory() : mapped;
}

bool DriveExists(char letter) {
  auto dir = DriveDirectory(letter);
  struct stat st {};
  return dir && stat(dir->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The name of an entry in directory `dir` that equals component ignoring case: the
// first in name order, or empty when there is none. The listing comes from the path
// layer's validated memo, so a poll does not read every directory again.
std::string FindIgnoringCase(const std::string& dir, const std::string& component) {
  return FindInDirectoryIgnoringCase(dir, component).value_or(std::string());
}

std::string Join(const std::string& dir, const std::string& name) {
  std::string joined = dir;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

}  // namespace

std::string RootDirectory() {
  std::string root = GetEnv("ZPM_ROOT");
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root.empty() ? std::string("/") : root;
}

namespace {

// True when host path lies at or below directory dir (both without a trailing "/").
bool LiesUnder(std::string_view path, std::string_view dir) {
  if (dir == "/") return !path.empty() && path.front() == '/';
  return path.substr(0, dir.size()) == dir &&
         (path.size() == dir.size() || path[dir.size()] == '/');
}

// Where a name starts: the host directory it is resolved from, the part of that
// which ".." may not climb above (as on DOS, ".." at a drive's root stays there),
// and the name's remaining components.
struct NameStart {
  std::string result;
  size_t floor = 0;  // length of result that ".." keeps
  std::string_view rest;
};

NameStart StartOf(std::string_view dos_name) {
  std::string root = RootDirectory();
  if (dos_name.size() >= 2 && dos_name[1] == ':' && DriveDirectory(dos_name[0])) {
    std::string drive = *DriveDirectory(dos_name[0]);
    return {drive, drive.size(), dos_name.substr(2)};
  }
  if (!dos_name.empty() && IsSeparator(dos_name[0])) {
    // A host path already inside the root (one this program built) is taken as it is.
    std::string slashed(dos_name);
    for (char& c : slashed) c = c == '\\' ? '/' : c;
    if (root != "/" && LiesUnder(slashed, root)) {
      return {root, root.size(), dos_name.substr(root.size())};
    }
    return {root, root.size(), dos_name.substr(1)};
  }
  if (root != "/") {
    // Under a root, a relative name climbs no higher than the root either.
    std::string cwd = CurrentDirectory();
    if (LiesUnder(cwd, root)) return {cwd, root.size(), dos_name};
  }
  return {"", 0, dos_name};
}

// Takes the last component off result, never below floor; false when there is none
// to take (at the floor, or a relative ".." that climbs above the start).
bool DropLastComponent(std::string& result, size_t floor) {
  if (result.size() <= floor) return false;
  size_t slash = result.find_last_of('/');
  std::string_view last = std::string_view(result);
  if (slash != std::string::npos) last.remove_prefix(slash + 1);
  if (last == "..") return false;
  result.erase(slash == std::string::npos ? 0 : std::max(slash, floor));
  return true;
}

// The components of a name between its separators, empty ones left out.
std::vector<std::string> Components(std::string_view rest) {
  std::vector<std::string> components;
  size_t pos = 0;
  while (pos <= rest.size()) {
    size_t end = pos;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    if (end > pos) components.emplace_back(rest.substr(pos, end - pos));
    pos = end + 1;
  }
  return components;
}

// The name joined as written, when it has no "." or ".." and exists exactly so: one
// lstat then answers what the component-wise look-up would.
std::optional<std::string> ExactPath(const std::string& start,
                                     const std::vector<std::string>& components) {
  std::string path = start;
  for (const std::string& component : components) {
    if (component == "." || component == "..") return std::nullopt;
    path = Join(path, component);
  }
  if (path.empty() || !Exists(path)) return std::nullopt;
  return path;
}

}  // namespace

std::string_view AsciizPart(std::string_view dos_name) {
  return dos_name.substr(0, dos_name.find('\0'));
}

namespace {

bool HasDots(const std::vector<std::string>& components) {
  for (const std::string& component : components) {
    if (component == "." || component == "..") return true;
  }
  return false;
}

// The memo key of the directory made of the first count components below start.
std::string PlaceKey(const std::string& start, const std::vector<std::string>& components,
                     size_t count) {
  std::string key = start;
  key += '\x01';
  for (size_t i = 0; i < count; ++i) key += components[i] + '/';
  return key;
}

// A host path and, where the look-up learnt it, whether it exists.
struct Resolved {
  std::string path;
  bool exists = false;
};

// The name in host directory dir, from its validated listing; no value when the
// directory cannot be read.
std::optional<Resolved> InDirectory(const std::string& dir, const std::string& name) {
  std::optional<std::string> found = LookUpInDirectory(dir, name);
  if (!found) return std::nullopt;
  if (found->empty()) return Resolved{Join(dir, name), false};
  return Resolved{Join(dir, *found), true};
}

// The host directory of the first count components below start, each component as
// written when it exists so, else the first case-blind match in its parent's listing;
// places proven within the last second are recalled. No value when a component
// matches nothing. Relative names (no start) are not remembered: the current
// directory may change.
std::optional<std::string> PlaceOf(const std::string& start,
                                   const std::vector<std::string>& components, size_t count) {
  if (count == 0) return start;
  bool memo = !start.empty();
  std::string key = memo ? PlaceKey(start, components, count) : std::string();
  if (memo) {
    if (auto dir = RecallDirectoryPlace(key)) return dir;
  }
  std::optional<std::string> parent = PlaceOf(start, components, count - 1);
  if (!parent) return std::nullopt;
  std::string dir = Join(*parent, components[count - 1]);
  if (!Exists(dir)) {
    std::optional<std::string> found = LookUpInDirectory(*parent, components[count - 1]);
    if (!found || found->empty()) return std::nullopt;
    dir = Join(*parent, *found);
  }
  if (memo) RememberDirectoryPlace(key, dir);
  return dir;
}

// The look-up without a walk through the parents: a directory whose place is known
// costs one look at its listing; a name that exists as written costs one lstat. No
// value when neither answers (a name with "." or "..", a missing directory).
std::optional<Resolved> QuickResolve(const std::string& start,
                                     const std::vector<std::string>& components) {
  if (components.empty() || HasDots(components)) return std::nullopt;
  size_t last = components.size() - 1;
  if (!start.empty()) {
    std::optional<std::string> dir =
        last == 0 ? std::optional(start) : RecallDirectoryPlace(PlaceKey(start, components, last));
    if (dir) {
      if (auto resolved = InDirectory(*dir, components[last])) return resolved;
      ForgetDirectoryPlacesUnder(*dir);
    }
  }
  if (auto exact = ExactPath(start, components)) return Resolved{*exact, true};
  std::optional<std::string> dir = PlaceOf(start, components, last);
  if (!dir) return std::nullopt;
  if (auto resolved = InDirectory(*dir, components[last])) return resolved;
  ForgetDirectoryPlacesUnder(*dir);
  return std::nullopt;
}

// The component-wise look-up that also serves "." and "..": once a component fails
// to match, the rest are kept as written.
std::string WalkPath(const NameStart& start, std::vector<std::string>& components) {
  std::string result = start.result;
  bool resolving = true;
  for (std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      // At the root of a drive (or of the root) ".." stays there, as on DOS.
      if (DropLastComponent(result, start.floor) || start.floor > 0) continue;
    } else if (resolving) {
      std::string exact = Join(result, component);
      if (!Exists(exact)) {
        std::string found = FindIgnoringCase(result, component);
        if (found.empty()) {
          resolving = false;
        } else {
          component = found;
        }
      }
    }
    result = Join(result, component);
  }
  return result;
}

Resolved ResolveName(std::string_view dos_name, bool need_existence) {
  NameStart start = StartOf(AsciizPart(dos_name));
  std::string_view rest = start.rest;
  bool trailing = !rest.empty() && IsSeparator(rest.back());
  std::vector<std::string> components = Components(rest);
  Resolved resolved;
  if (auto quick = QuickResolve(start.result, components)) {
    resolved = *quick;
  } else {
    resolved.path = WalkPath(start, components);
    // assign(): GCC 12 warns wrongly (-Wrestrict) on result = "." here.
    if (resolved.path.empty() && !rest.empty()) resolved.path.assign(1, '.');
    if (need_existence) resolved.exists = Exists(resolved.path.empty() ? "." : resolved.path);
  }
  if (trailing && (resolved.path.empty() || resolved.path.back() != '/')) resolved.path += '/';
  return resolved;
}

}  // namespace

std::string HostPath(std::string_view dos_name) { return ResolveName(dos_name, false).path; }

std::optional<std::string> ExistingHostPath(std::string_view dos_name) {
  Resolved resolved = ResolveName(dos_name, true);
  if (!resolved.exists) return std::nullopt;
  return resolved.path;
}

std::string HostDirectory(std::string_view dos_dir, bool* recalled) {
  if (recalled) *recalled = false;
  NameStart start = StartOf(AsciizPart(dos_dir));
  std::vector<std::string> components = Components(start.rest);
  if (!start.result.empty() && !components.empty() && !HasDots(components)) {
    size_t count = components.size();
    if (auto dir = RecallDirectoryPlace(PlaceKey(start.result, components, count))) {
      if (recalled) *recalled = true;
      return *dir + '/';
    }
    // Found level by level and remembered, so the next search recalls it.
    if (auto dir = PlaceOf(start.result, components, count)) return *dir + '/';
  }
  std::string dir = HostPath(dos_dir);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

PathParts SplitPath(std::string_view dos_name) {
  dos_name = AsciizPart(dos_name);
  PathParts parts;
  size_t cut = 0;
  for (size_t i = 0; i < dos_name.size(); ++i) {
    if (IsSeparator(dos_name[i]) || (i == 1 && dos_name[i] == ':')) cut = i + 1;
  }
  parts.dir = std::string(dos_name.substr(0, cut));
  std::string_view file = dos_name.substr(cut);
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
