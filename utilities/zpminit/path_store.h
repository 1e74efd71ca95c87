// How a host directory is written into a DOS-era field: inside the installation
// as
// $[ZPMGR]/..., elsewhere as written, and through a drive letter (ZPM_DRIVE_X,
// set by the start script) when the text would not fit the field.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zpm::init {

class PathStore {
 public:
  // root: the installation's absolute host directory, without a trailing "/".
  explicit PathStore(std::string root) : root_(std::move(root)) {}

  // The stored form of host_dir (absolute) for a field of max characters;
  // macros only when allow_macro (fields that are expanded when loaded). Ends
  // in "/" or "\".
  std::string Stored(const std::string& host_dir, size_t max, bool allow_macro = true);

  // The drive letters handed out, with their host directories.
  const std::vector<std::pair<char, std::string>>& drives() const { return drives_; }

 private:
  std::string DriveFor(const std::string& host_dir);

  std::string root_;
  std::vector<std::pair<char, std::string>> drives_;
};

// host_dir with exactly one trailing "/".
std::string WithSlash(std::string_view host_dir);
// host_dir without trailing "/" (but "/" stays "/").
std::string WithoutSlash(std::string_view host_dir);

}  // namespace zpm::init
