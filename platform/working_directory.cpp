/*
 * Reads the process's working directory, giving an empty string when getcwd fails, and changes
 * back to a saved one on destruction.
 */
#include "platform/working_directory.h"

#include <unistd.h>

#include <array>

namespace zpm {

std::string CurrentDirectory() {
  std::array<char, 4096> buffer{};
  return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data())
                                                         : std::string();
}

SavedDirectory::~SavedDirectory() {
  if (!path_.empty() && chdir(path_.c_str()) != 0) path_.clear();
}

}  // namespace zpm
