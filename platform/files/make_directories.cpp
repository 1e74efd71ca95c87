/*
 * Success is judged by whether a directory stands there afterwards, not by what create_directories
 * returns, which is false when nothing new was made.
 */
#include "platform/files/make_directories.h"

#include <filesystem>
#include <system_error>

#include "platform/files/directory_cache.h"

namespace zpm {

namespace fs = std::filesystem;

bool MakeDirectories(const std::string& host_path, std::string* error) {
  std::error_code code;
  fs::create_directories(host_path, code);
  DistrustDirectoryListings();
  // A separate code, so that the check does not overwrite the reason for the failure.
  std::error_code kind;
  if (fs::is_directory(host_path, kind)) return true;
  if (error) *error = code ? code.message() : "Not a directory";
  return false;
}

}  // namespace zpm
