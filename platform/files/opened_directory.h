// A directory opened once for a scan: listed in one pass for several DOS wildcard
// masks, its files opened relative to it, so that no file's path is resolved from the
// root again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_file.h"

namespace zpm {

// What tells that a file's contents are still those read before: identity, size and
// both times in nanoseconds. A rewrite in place changes the change time even when the
// writer puts the modification time back.
struct FileVersion {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t mtime_ns = 0;
  int64_t ctime_ns = 0;
  bool SameAs(const FileVersion& o) const {
    return device == o.device && inode == o.inode && size == o.size && mtime_ns == o.mtime_ns &&
           ctime_ns == o.ctime_ns;
  }
};

struct ListedFile {
  std::string name;  // as stored on the host
  uint8_t attributes = 0;
  uint32_t stamp = 0;  // packed DOS date and time
  FileVersion version;
};

// The first bytes of a file, read through one open.
struct FileHead {
  std::vector<uint8_t> bytes;
  bool closed = true;  // false when closing the file reported an error
};

class OpenedDirectory {
 public:
  // Opens the directory of a DOS-style name ("" is the current directory); the
  // result is closed when it cannot be read.
  explicit OpenedDirectory(std::string_view dos_directory);
  ~OpenedDirectory();
  OpenedDirectory(OpenedDirectory&& other) noexcept;
  OpenedDirectory& operator=(OpenedDirectory&&) = delete;
  OpenedDirectory(const OpenedDirectory&) = delete;
  OpenedDirectory& operator=(const OpenedDirectory&) = delete;

  bool is_open() const { return dir_ != nullptr; }
  // The host path, ending in "/" (empty for the current directory).
  const std::string& host_path() const { return host_path_; }

  // Every entry matching one of the masks whose attributes the search attribute
  // admits, in name order: for each mask what FindFiles gives, from one listing.
  std::vector<ListedFile> List(const std::vector<std::string>& masks,
                               uint8_t search_attributes) const;

  // Opens a file of the directory with a sharing mode and reads up to max_bytes from
  // its start; no value (and *error set) when it cannot be opened or read.
  std::optional<FileHead> ReadHead(const std::string& name, size_t max_bytes, Share share,
                                   int* error = nullptr) const;

 private:
  void* dir_ = nullptr;  // the host's directory stream
  std::string host_path_;
};

}  // namespace zpm
