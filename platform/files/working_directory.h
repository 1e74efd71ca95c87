// The process's current directory, and going back to it.
#pragma once

#include <string>

namespace zpm {

// The host path of the current directory; empty when it cannot be read.
std::string CurrentDirectory();

// Makes host_path the current directory; false when it cannot be entered.
bool ChangeToHostDirectory(const std::string& host_path);

// Remembers the current directory and changes back to it when it goes out of scope
// (when that directory has gone meanwhile there is nothing to go back to).
class SavedDirectory {
 public:
  SavedDirectory() : path_(CurrentDirectory()) {}
  ~SavedDirectory();
  SavedDirectory(const SavedDirectory&) = delete;
  SavedDirectory& operator=(const SavedDirectory&) = delete;

  const std::string& path() const { return path_; }

  // Changes back now, for a caller that reports a failure; true when back there (or
  // when there was no directory to go back to). The destructor then does nothing.
  bool Restore();

 private:
  std::string path_;
  bool restored_ = false;
};

}  // namespace zpm
