/*
 * Turns a DOS-style program name into a file that can be run, and finds the command processor for
 * batch files. CheckPath does the groundwork: it splits and validates a name and reports either a
 * negative error or a set of flags, with the file's attributes packed above them. FindAt tries one
 * location with it, and FindProgram applies FindAt to the name itself and then along PATH.
 * FindCommandProcessor uses FindProgram in turn to resolve COMSPEC.
 */
#include "foundation/launch/program_search.h"

#include <climits>
#include <filesystem>

#include "foundation/launch/command_tail.h"
#include "platform/base/environment.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_status.h"
#include "platform/files/working_directory.h"

namespace zpm {
namespace {

using namespace path_check;

// Errors are negative and share the flags field, so callers must test flags < 0 before looking at
// single bits.
CheckedPath Failed(int error) {
  CheckedPath out;
  out.flags = error;
  return out;
}

// Control characters and the few that no DOS name may hold.
bool HasForbiddenCharacter(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '<' || c == '>' || c == '|') {
      return true;
    }
  }
  return false;
}

// kInvalidPath when the directory does not exist, kCriticalError when the host
// could not tell, 0 when it is there.
int CheckDirectory(std::string_view dos_dir) {
  std::string host = HostPath(dos_dir);
  // An empty host path stands for the current directory.
  FileKind kind = KindOfFile(host.empty() ? "." : host);
  if (kind == FileKind::kDirectory) return 0;
  return kind == FileKind::kUnreadable ? kCriticalError : kInvalidPath;
}

// The sign test comes first because a negative error has high bits set that would pass for kExists
// and attributes.
bool IsOrdinaryFile(const CheckedPath& checked) {
  if (checked.flags < 0 || !(checked.flags & kExists)) return false;
  int attributes = checked.flags >> kAttributeShift;
  return (attributes & (attr::kDirectory | attr::kHidden | attr::kSystem | attr::kVolume)) == 0;
}

int KindOf(std::string_view ext) {
  return IsBatchExtension(ext) ? program_kind::kBatch : program_kind::kProgram;
}

// One place to look: the name as given, then completed with .COM, .EXE and .BAT
// when it has no extension.
int FindAt(std::string& name) {
  CheckedPath checked = CheckPath(name, true);
  if (checked.flags < 0) return checked.flags;
  // A pattern or a bare directory can never be run, so this is an error and not merely "not
  // found", and FindProgram stops on it.
  if ((checked.flags & kWildcards) || !(checked.flags & kFileName)) return kInvalidName;
  if (IsOrdinaryFile(checked)) return KindOf(checked.ext);
  // A name that has an extension is taken literally; only one without is completed.
  if (checked.flags & kExtension) return program_kind::kNotFound;
  for (std::string_view ext : {".COM", ".EXE", ".BAT"}) {
    std::string candidate = name + std::string(ext);
    if (IsOrdinaryFile(CheckPath(candidate, true))) {
      // The caller's name changes only on success, so after a failure it can still be tried
      // elsewhere. With both EDIT.COM and EDIT.EXE present, "EDIT" becomes "EDIT.COM".
      name = candidate;
      return KindOf(ext);
    }
  }
  return program_kind::kNotFound;
}

}  // namespace

// Makes a relative name absolute by joining it to the current directory and normalising the text
// alone: "../x" in /srv/bbs gives /srv/x, without following symbolic links. A host path that is
// already absolute is returned as it is, and one stays relative when the current directory is
// unknown.
std::string AbsoluteHostPath(std::string_view dos_name) {
  std::string host = HostPath(dos_name);
  if (!host.empty() && host.front() == '/') return host;
  std::string base = CurrentDirectory();
  if (base.empty()) return host;
  if (host.empty()) return base;
  return std::filesystem::path(base + "/" + host).lexically_normal().string();
}

// Fills in the parts and flags step by step and stops at the first error. With must_exist the
// directory has to be there, but a missing file is no error: the result merely lacks kExists.
CheckedPath CheckPath(std::string_view text, bool must_exist) {
  CheckedPath out;
  std::string_view rest = text;
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = UpperAscii(rest[0]);
    if (letter < 'A' || letter > 'Z') return Failed(kInvalidDriveLetter);
    if (!DriveExists(letter)) return Failed(kInvalidDrive);
    out.drive = std::string{letter, ':'};
    out.flags |= kDrive;
    rest.remove_prefix(2);
  }
  PathParts parts = SplitPath(rest);
  if (parts.name.empty() && (parts.ext == "." || parts.ext == "..")) {
    parts.dir += parts.ext;  // "." and ".." name directories
    parts.ext.clear();
  } else if (parts.name == "." && parts.ext == ".") {
    // The split left ".." as name "." and extension "."; moved into dir, it no longer counts as a
    // file name.
    parts.dir += "..";
    parts.name.clear();
    parts.ext.clear();
  }
  if (HasForbiddenCharacter(parts.dir)) return Failed(kInvalidPath);
  if (HasForbiddenCharacter(parts.name + parts.ext)) return Failed(kInvalidName);
  out.dir = parts.dir;
  out.name = parts.name;
  out.ext = parts.ext;
  if (!out.dir.empty()) out.flags |= kDirectory;
  if (!out.ext.empty()) out.flags |= kExtension;
  if (!(out.name + out.ext).empty()) out.flags |= kFileName;
  if (HasWildcards(rest)) out.flags |= kWildcards;
  out.full = AbsoluteHostPath(text);
  if (out.full.size() >= PATH_MAX) return Failed(kPathTooLong);
  if (!must_exist) return out;

  // A name with neither drive nor directory lies in the current directory, so there is nothing to
  // check.
  if (!out.dir.empty() || !out.drive.empty()) {
    int dir_error = CheckDirectory(out.drive + out.dir);
    if (dir_error != 0) return Failed(dir_error);
  }
  // A pattern names no single file whose attributes could be read.
  if (out.flags & kWildcards) return out;
  if (auto attributes = HostAttributes(out.full, out.name + out.ext)) {
    out.flags |= kExists | (*attributes << kAttributeShift);
  }
  return out;
}

bool IsBatchExtension(std::string_view ext) {
  return EqualsIgnoringCase(ext, ".BAT") || EqualsIgnoringCase(ext, ".BTM") ||
         EqualsIgnoringCase(ext, ".CMD");
}

// Splits at ";" as DOS does and at ":" as Linux does, except for a ":" right after a single
// letter, which belongs to a drive. "C:\DOS;/usr/bin:/bin" gives "C:\DOS", "/usr/bin" and "/bin".
// Empty elements are dropped, so callers may rely on each having a last character.
std::vector<std::string> PathElements(std::string_view path_value) {
  std::vector<std::string> elements;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) elements.push_back(current);
    current.clear();
  };
  for (char c : path_value) {
    bool drive_colon = c == ':' && current.size() == 1 && UpperAscii(current[0]) >= 'A' &&
                       UpperAscii(current[0]) <= 'Z';
    if (c == ';' || (c == ':' && !drive_colon)) {
      flush();
    } else {
      current += c;
    }
  }
  flush();
  return elements;
}

int FindProgram(std::string& name, std::string_view path_value, bool have_processor) {
  if (name.empty())
    return have_processor ? program_kind::kProcessorOnly : program_kind::kNoProcessor;
  int kind = FindAt(name);
  // Malformed names end the search here along with successes; only a plain "not found" goes on to
  // PATH.
  if (kind != program_kind::kNotFound) return kind;
  // A name with a drive or directory says where to look, so PATH does not apply to it.
  if (CheckPath(name, false).flags & (kDrive | kDirectory)) return kind;
  for (const std::string& element : PathElements(path_value)) {
    std::string candidate = element;
    if (!IsSeparator(candidate.back())) {
      // The separator follows the element's own style, so a DOS path is continued with a
      // backslash.
      candidate += candidate.find('\\') != std::string::npos ? '\\' : '/';
    }
    candidate += name;
    int found = FindAt(candidate);
    // An error in one element, such as a directory that does not exist, must not end the search,
    // so only a hit returns.
    if (found > 0) {
      name = candidate;
      return found;
    }
  }
  return program_kind::kNotFound;
}

CommandProcessor FindCommandProcessor(const ChildEnvironment& environment) {
  EnsureComspec();
  std::string path_value = environment.GetChildEnv("PATH");
  std::string comspec = environment.GetChildEnv("COMSPEC");
  std::string_view text = comspec;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.empty()) {
    // COMSPEC may carry arguments of its own: "/bin/sh -e" is cut into path "/bin/sh" and
    // arguments "-e ". Without a delimiter find_first_of gives npos, which min turns into the
    // whole length.
    size_t cut = std::min(text.find_first_of(kNameDelimiters), text.size());
    CommandProcessor found;
    found.path = std::string(text.substr(0, cut));
    std::string_view own = text.substr(cut);
    while (!own.empty() && (own.front() == ' ' || own.front() == '\t')) own.remove_prefix(1);
    found.arguments = std::string(own.substr(0, 128));
    // LaunchProgram appends "/c" or the caller's arguments directly, so the blank has to be here
    // already.
    if (!found.arguments.empty()) found.arguments += ' ';
    if (FindProgram(found.path, path_value, false) > 0) return found;
  }
  CommandProcessor fallback;
  fallback.path = "COMMAND.COM";
  if (FindProgram(fallback.path, path_value, false) > 0) return fallback;
  // An empty result makes Launcher::command_processor search again at its next call.
  return {};
}

// Takes the first of TMP, TEMP, the current directory and the root that exists, is not read-only
// and lets files be created in it, and returns its host path. A candidate that fails a test is
// passed over; no value means that none would do.
std::optional<std::string> FindSwapDirectory(const ChildEnvironment& environment) {
  for (std::string candidate : {environment.GetChildEnv("TMP"), environment.GetChildEnv("TEMP"),
                                std::string(".\\"), std::string("\\")}) {
    if (candidate.empty()) continue;
    // The closing separator makes CheckPath read the last part as a directory and not as a file
    // name.
    if (!IsSeparator(candidate.back())) candidate += '\\';
    CheckedPath checked = CheckPath(candidate, true);
    if (checked.flags < 0 || !(checked.flags & kExists)) continue;
    if (!(checked.flags & kDirectoryFile) || (checked.flags & kReadOnlyFile)) continue;
    if (!MayCreateFilesIn(checked.full)) continue;
    return checked.full;
  }
  return std::nullopt;
}

}  // namespace zpm
