// How a host directory is written into a DOS-era field: as written when it fits, else
// through a drive letter (ZPM_DRIVE_X, set by the start script) that stands for it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zpm::init {

class PathStore {
 public:
  // The stored form of host_dir (absolute) for a field of max characters: the path
  // itself with a trailing "/", or "X:\" for a drive letter mapped to it.
  std::string Stored(const std::string& host_dir, size_t max);

  // The drive letters handed out, with their host directories.
  const std::vector<std::pair<char, std::string>>& drives() const { return drives_; }

 private:
  std::string DriveFor(const std::string& host_dir);

  std::vector<std::pair<char, std::string>> drives_;
};

// host_dir with exactly one trailing "/".
std::string WithSlash(std::string_view host_dir);
// host_dir without trailing "/" (but "/" stays "/").
std::string WithoutSlash(std::string_view host_dir);
// A host file's directory (up to and with its last "/") and its name after it.
std::string DirectoryOf(const std::string& host_file);
std::string NameOf(const std::string& host_file);

}  // namespace zpm::init
