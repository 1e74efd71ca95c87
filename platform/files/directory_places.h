// Where the directories of DOS-style names were last found on the host: a small memo
// that spares a look-up the walk through every parent of its directory.
//
// A place is recalled for three seconds after it was proven (each of its components
// found in its parent's validated listing, or existing as written), a little longer
// than the task manager's poll. The directory itself is still looked at on every use,
// so one that went away is noticed at once; what a recalled place can miss for those
// seconds is only a new directory that would now win the case-blind match over the
// old one (the same name in other case).
#pragma once

#include <optional>
#include <string>

namespace zpm {

// The host directory remembered for key, when proven within the last three seconds.
std::optional<std::string> RecallDirectoryPlace(const std::string& key);
void RememberDirectoryPlace(const std::string& key, const std::string& host_dir);
// Forgets every place at or below host directory host_dir (it could not be read).
void ForgetDirectoryPlacesUnder(const std::string& host_dir);
void ForgetDirectoryPlaces();

}  // namespace zpm
