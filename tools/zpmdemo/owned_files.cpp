/*
 * Creates, stamps and removes semaphore files while remembering, by host path, which ones were
 * made here. Create adds a path to the set only after the file has been stamped, and Remove and
 * RemoveAll touch nothing outside the set.
 */
#include "tools/zpmdemo/owned_files.h"

#include <unistd.h>

#include "platform/files/dos_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"

namespace zpm::demo {

bool FileExists(std::string_view dos_name) {
  return FindFirst(dos_name, attr::kNormal).has_value();
}

bool TouchFile(std::string_view dos_name, const LocalTime& when) {
  if (!FileExists(dos_name)) {
    DosFile file = DosFile::Create(dos_name, Share::kDenyNone);
    if (!file.is_open()) return false;
  }
  // The last argument is in nanoseconds: 250 ms becomes 250000000.
  return SetHostFileTime(HostPath(dos_name).c_str(), ToUnixTime(when), when.millisecond * 1000000L);
}

bool OwnedFiles::Create(std::string_view dos_name, const LocalTime& when) {
  std::string host = HostPath(dos_name);
  if (FileExists(dos_name) && !host_paths_.contains(host)) return false;
  if (!TouchFile(dos_name, when)) return false;
  host_paths_.insert(host);
  return true;
}

bool OwnedFiles::Remove(std::string_view dos_name) {
  auto it = host_paths_.find(HostPath(dos_name));
  if (it == host_paths_.end()) return false;
  // The result is ignored: a file somebody has already deleted still leaves the set.
  unlink(it->c_str());
  host_paths_.erase(it);
  return true;
}

bool OwnedFiles::Owns(std::string_view dos_name) const {
  return host_paths_.contains(HostPath(dos_name));
}

void OwnedFiles::RemoveAll() {
  for (const std::string& host : host_paths_) unlink(host.c_str());
  host_paths_.clear();
}

}  // namespace zpm::demo
