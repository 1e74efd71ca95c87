// DOS find-first / find-next over a host directory.
//
// The last component of a file specification is a DOS wildcard pattern; the
// directory part is resolved with HostPath. Matches come in name order, so "the
// first match" is the same on every run. The wildcard rules (MatchesWildcard) are in
// dos_names.h, which comes with this header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_names.h"

namespace zpm {

namespace attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolume = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
// The search attribute for ordinary files.
constexpr uint8_t kNormal = kArchive;
}  // namespace attr

struct FoundFile {
  std::string name;       // as stored on the host (its case kept)
  std::string host_path;  // directory + name, ready to open
  uint8_t attributes = 0;
  uint32_t stamp = 0;  // packed DOS date and time
  int64_t size = 0;
  int64_t mtime_ns = 0;  // full modification time, for change tests finer than 2 s
};

// The attributes DOS would report for a host file (symlinks followed): a regular file
// is an archive file, read-only when its owner may not write; a directory is a
// directory; a name starting with a dot is hidden; anything else counts as system.
// No value when the path does not exist.
std::optional<uint8_t> HostAttributes(const std::string& host_path, std::string_view name);
// The same from a host file mode (st_mode) already at hand.
uint8_t AttributesOfMode(uint32_t mode, std::string_view name);

// True when a search attribute admits an entry: hidden, system and directory entries
// only when the search attribute names them.
bool AdmittedBy(uint8_t attributes, uint8_t search_attributes);

// Every entry matching spec whose attributes the search attribute admits: hidden,
// system and directory entries only when the search attribute names them.
// "." and ".." are never returned. An unreadable directory has no matches.
std::vector<FoundFile> FindFiles(std::string_view dos_spec, uint8_t search_attributes);
std::optional<FoundFile> FindFirst(std::string_view dos_spec, uint8_t search_attributes);

// True when an entry of the directory matches one of the patterns and is admitted as
// by FindFiles: the same answer as FindFirst for each pattern, from one listing.
bool AnyMatchIn(std::string_view dos_directory, const std::vector<std::string>& patterns,
                uint8_t search_attributes);

}  // namespace zpm
