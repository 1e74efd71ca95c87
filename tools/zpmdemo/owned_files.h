// The semaphore files the simulator made itself. It removes only these, never a file
// that was there before it or that somebody else created.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/process/clock.h"

namespace zpm::demo {

// True when an ordinary file matches the DOS name.
bool FileExists(std::string_view dos_name);
// Creates the file when it is missing, else sets its time; both stamp it with when.
bool TouchFile(std::string_view dos_name, const LocalTime& when);

class OwnedFiles {
 public:
  // Creates the file and takes it as ours; false when it exists and is not ours (it
  // is then left alone) or cannot be created.
  bool Create(std::string_view dos_name, const LocalTime& when);
  // Removes the file when it is ours; false otherwise.
  bool Remove(std::string_view dos_name);
  bool Owns(std::string_view dos_name) const;
  // Removes every file of ours that is still there.
  void RemoveAll();

 private:
  std::set<std::string> host_paths_;
};

}  // namespace zpm::demo
