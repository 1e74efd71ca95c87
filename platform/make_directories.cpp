/*
 * Creates and tests directories through std::filesystem's error_code overloads, so file system
 * errors come back as results.
 */
#include "platform/make_directories.h"

#include <filesystem>
#include <system_error>

namespace zpm {

namespace fs = std::filesystem;

bool MakeDirectories(const std::string& host_path, std::string* error) {
  std::error_code code;
  fs::create_directories(host_path, code);
  // The outcome is judged by what exists now, so a directory that was already there counts as
  // success.
  if (IsDirectory(host_path)) return true;
  if (error) *error = code ? code.message() : "Not a directory";
  return false;
}

bool IsDirectory(const std::string& host_path) {
  std::error_code code;
  return fs::is_directory(host_path, code);
}

bool PathExists(const std::string& host_path) {
  std::error_code code;
  return fs::symlink_status(host_path, code).type() != fs::file_type::not_found && !code;
}

}  // namespace zpm
