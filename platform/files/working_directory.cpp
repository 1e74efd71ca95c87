/*
 * Reads and changes the process-wide current directory, and lets a scope return to where it began.
 */
#include "platform/files/working_directory.h"

#include <unistd.h>

#include <array>

namespace zpm {

std::string CurrentDirectory() {
  std::array<char, 4096> buffer{};
  return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data())
                                                         : std::string();
}

bool ChangeToHostDirectory(const std::string& host_path) { return ::chdir(host_path.c_str()) == 0; }

SavedDirectory::~SavedDirectory() {
  if (!restored_) Restore();
}

bool SavedDirectory::Restore() {
  // Set before the attempt, so the destructor does not retry a failed return.
  restored_ = true;
  return path_.empty() || ChangeToHostDirectory(path_);
}

}  // namespace zpm
