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
// The names as text (dos_names.h) and the drives (dos_drives.h) come with it; the
// look-ups are the process's resolver's (path_resolver.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/dos_drives.h"
#include "platform/files/dos_names.h"

namespace zpm {

// The host path of a DOS-style name. Relative names stay relative to the current
// directory (under a root they are made absolute, so that ".." stops there); a name
// that starts with a separator but has no drive is taken from the root.
std::string HostPath(std::string_view dos_name);

// The host path of an existing entry (a dangling symbolic link counts), found as
// HostPath finds it; no value when nothing of that name exists. When the place of its
// directory is known, the directory's validated listing answers: one stat, however
// many names the directory holds.
std::optional<std::string> ExistingHostPath(std::string_view dos_name);

}  // namespace zpm
