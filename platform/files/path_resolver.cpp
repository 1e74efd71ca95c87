#include "platform/files/path_resolver.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/files/dos_drives.h"
#include "platform/files/dos_names.h"
#include "platform/files/working_directory.h"

namespace zpm {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& dir, const std::string& name) {
  std::string joined = dir;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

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

}  // namespace

// The name in host directory dir, from its validated listing; no value when the
// directory cannot be read.
std::optional<PathResolver::Resolved> PathResolver::InDirectory(const std::string& dir,
                                                                const std::string& name) {
  std::optional<std::string> found = listings_.LookUp(dir, name);
  if (!found) return std::nullopt;
  if (found->empty()) return Resolved{Join(dir, name), false};
  return Resolved{Join(dir, *found), true};
}

// The host directory of the first count components below start, each component as
// written when it exists so, else the first case-blind match in its parent's listing;
// places proven within the last seconds are recalled. No value when a component
// matches nothing. Relative names (no start) are not remembered: the current
// directory may change.
std::optional<std::string> PathResolver::PlaceOf(const std::string& start,
                                                 const std::vector<std::string>& components,
                                                 size_t count) {
  if (count == 0) return start;
  bool memo = !start.empty();
  std::string key = memo ? PlaceKey(start, components, count) : std::string();
  if (memo) {
    if (auto dir = places_.Recall(key)) return dir;
  }
  std::optional<std::string> parent = PlaceOf(start, components, count - 1);
  if (!parent) return std::nullopt;
  std::string dir = Join(*parent, components[count - 1]);
  if (!Exists(dir)) {
    std::optional<std::string> found = listings_.LookUp(*parent, components[count - 1]);
    if (!found || found->empty()) return std::nullopt;
    dir = Join(*parent, *found);
  }
  if (memo) places_.Remember(key, dir);
  return dir;
}

// The look-up without a walk through the parents: a directory whose place is known
// costs one look at its listing; a name that exists as written costs one lstat. No
// value when neither answers (a name with "." or "..", a missing directory).
std::optional<PathResolver::Resolved> PathResolver::QuickResolve(
    const std::string& start, const std::vector<std::string>& components) {
  if (components.empty() || HasDots(components)) return std::nullopt;
  size_t last = components.size() - 1;
  if (!start.empty()) {
    std::optional<std::string> dir =
        last == 0 ? std::optional(start) : places_.Recall(PlaceKey(start, components, last));
    if (dir) {
      if (auto resolved = InDirectory(*dir, components[last])) return resolved;
      places_.ForgetUnder(*dir);
    }
  }
  if (auto exact = ExactPath(start, components)) return Resolved{*exact, true};
  std::optional<std::string> dir = PlaceOf(start, components, last);
  if (!dir) return std::nullopt;
  if (auto resolved = InDirectory(*dir, components[last])) return resolved;
  places_.ForgetUnder(*dir);
  return std::nullopt;
}

// The component-wise look-up from result that also serves "." and "..": once a
// component fails to match, the rest are kept as written.
std::string PathResolver::Walk(std::string result, size_t floor,
                               std::vector<std::string>& components) {
  bool resolving = true;
  for (std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      // At the root of a drive (or of the root) ".." stays there, as on DOS.
      if (DropLastComponent(result, floor) || floor > 0) continue;
    } else if (resolving && !Exists(Join(result, component))) {
      std::string found = listings_.LookUp(result, component).value_or(std::string());
      if (found.empty()) {
        resolving = false;
      } else {
        component = found;
      }
    }
    result = Join(result, component);
  }
  return result;
}

PathResolver::Resolved PathResolver::Resolve(std::string_view dos_name, bool need_existence) {
  NameStart start = StartOf(AsciizPart(dos_name));
  std::string_view rest = start.rest;
  bool trailing = !rest.empty() && IsSeparator(rest.back());
  std::vector<std::string> components = Components(rest);
  Resolved resolved;
  if (auto quick = QuickResolve(start.result, components)) {
    resolved = *quick;
  } else {
    resolved.path = Walk(start.result, start.floor, components);
    // assign(): GCC 12 warns wrongly (-Wrestrict) on result = "." here.
    if (resolved.path.empty() && !rest.empty()) resolved.path.assign(1, '.');
    if (need_existence) resolved.exists = Exists(resolved.path.empty() ? "." : resolved.path);
  }
  if (trailing && (resolved.path.empty() || resolved.path.back() != '/')) resolved.path += '/';
  return resolved;
}

std::string PathResolver::HostPath(std::string_view dos_name) {
  return Resolve(dos_name, false).path;
}

std::optional<std::string> PathResolver::ExistingHostPath(std::string_view dos_name) {
  Resolved resolved = Resolve(dos_name, true);
  if (!resolved.exists) return std::nullopt;
  return resolved.path;
}

// The host path of a DOS-style directory name, ending in "/" (empty for the current
// directory); a place proven within the last seconds is taken without a look, and
// *recalled says so: the caller's look at the directory then validates it.
std::string PathResolver::HostDirectory(std::string_view dos_dir, bool* recalled) {
  *recalled = false;
  NameStart start = StartOf(AsciizPart(dos_dir));
  std::vector<std::string> components = Components(start.rest);
  if (!start.result.empty() && !components.empty() && !HasDots(components)) {
    size_t count = components.size();
    if (auto dir = places_.Recall(PlaceKey(start.result, components, count))) {
      *recalled = true;
      return *dir + '/';
    }
    // Found level by level and remembered, so the next search recalls it.
    if (auto dir = PlaceOf(start.result, components, count)) return *dir + '/';
  }
  std::string dir = HostPath(dos_dir);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// A recalled place that no longer leads to a directory is forgotten and the directory
// looked up again.
PathResolver::Matches PathResolver::NamesMatching(std::string_view dos_dir,
                                                  const std::string& pattern) {
  bool recalled = false;
  Matches matches;
  matches.host_dir = dos_dir.empty() ? std::string() : HostDirectory(dos_dir, &recalled);
  const std::string patterns[] = {pattern};
  auto names = listings_.NamesMatching(matches.host_dir, patterns);
  if (!names && recalled) {
    places_.ForgetUnder(matches.host_dir.substr(0, matches.host_dir.size() - 1));
    matches.host_dir = HostDirectory(dos_dir, &recalled);
    names = listings_.NamesMatching(matches.host_dir, patterns);
  }
  matches.names = names.value_or(std::vector<std::string>());
  return matches;
}

void PathResolver::DirectoryChanged(std::string host_dir) {
  while (host_dir.size() > 1 && host_dir.back() == '/') host_dir.pop_back();
  listings_.Changed(host_dir);
  places_.ForgetInside(host_dir);
}

void PathResolver::Forget() {
  listings_.Clear();
  places_.Clear();
}

PathResolver& ProcessPathResolver() {
  static PathResolver resolver;
  return resolver;
}

}  // namespace zpm
