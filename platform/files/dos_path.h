// DOS-style names on a POSIX file system.
//
// Configured paths keep their DOS form (C:\FIDO\IN\, /SRV/FIDO/IN/). HostPath turns
// such a name into a host path, and every file operation goes through it:
//   - "\" and "/" both separate;
//   - a drive prefix X: maps to the directory in ZPM_DRIVE_X, an unmapped letter to the
//     root;
//   - the root is / unless ZPM_ROOT names a host directory to stand for it (a tree
//     that confines every name, as the fuzz targets use); names without a drive that
//     start with a separator are taken from the root;
//   - ".." never climbs above the directory of its drive or the root, as on DOS;
//   - each component is matched without regard to the case of a..z: an exact match
//     wins, otherwise the first case-insensitive match in name order; a component
//     that matches nothing is kept as written (so a created file gets that name).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zpm {

// Converts a..z to upper case; every other byte stays.
std::string UpperAscii(std::string_view text);
char UpperAscii(char c);
// True when a and b differ at most in the case of a..z.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

bool IsSeparator(char c);

// The name of a directory as it is joined with a file name: a separator ("\") is
// added when the name does not end in one; an empty name stays empty.
std::string AsDirectory(std::string_view dir);

// The host directory that stands for "/": ZPM_ROOT when set, else "/".
std::string RootDirectory();

// The host directory that stands for drive letter (A..Z, either case): ZPM_DRIVE_X
// when set, else the root. No value for a character that is not a letter.
std::optional<std::string> DriveDirectory(char letter);
// A drive exists when its directory does.
bool DriveExists(char letter);

// A name ends at its first NUL byte, as the ASCIIZ names DOS was given did: what
// follows a NUL in a stored string never reaches a file operation (the host's calls
// would stop there too, and the name's parts must agree with what they see).
std::string_view AsciizPart(std::string_view dos_name);

// The host path of a DOS-style name. Relative names stay relative to the current
// directory (under a root they are made absolute, so that ".." stops there); a name
// that starts with a separator but has no drive is taken from the root.
std::string HostPath(std::string_view dos_name);

// The host path of an existing entry (a dangling symbolic link counts), found as
// HostPath finds it; no value when nothing of that name exists. When the place of its
// directory is known, the directory's validated listing answers: one stat, however
// many names the directory holds.
std::optional<std::string> ExistingHostPath(std::string_view dos_name);

// The host path of a DOS-style directory name, ending in "/" (empty for the current
// directory), as HostPath finds it; a place proven within the last second is taken
// without a look, and *recalled says so. Such a place is validated by the caller's
// look at the directory: when that fails, ForgetDirectoryPlacesUnder it and ask again.
std::string HostDirectory(std::string_view dos_dir, bool* recalled = nullptr);

// A name split like DOS FSplit: dir up to and including the last separator (or the
// drive colon), name, and ext from the last dot of the file part (dot included).
struct PathParts {
  std::string dir;
  std::string name;
  std::string ext;
};
PathParts SplitPath(std::string_view dos_name);

// True when the file part of the name contains * or ?.
bool HasWildcards(std::string_view dos_name);

}  // namespace zpm
