// The setup program's hold on a configuration file while it edits it: an exclusive
// lock on a hidden companion file beside it, never on the file itself. A second
// editor is refused, while zpmgr and the utilities go on reading the file (under a
// brief shared lock; every writer replaces it atomically) whenever they need it.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/dos_file.h"

namespace zpm {

// The companion of a configuration file: its directory, "." and its file name in
// upper case, then ".LCK" (C:\ZPM\setup.mgr gives C:\ZPM\.SETUP.MGR.LCK). Upper case,
// so that every way of writing the name meets the same lock; hidden, so that no
// search for ordinary files ever sees it.
std::string ConfigEditLockName(std::string_view config_file);

// The lock, held for as long as the object lives; the companion file is removed when
// it ends (one left behind by a program that was killed counts for nothing).
class ConfigEditLock {
 public:
  ConfigEditLock() = default;
  ~ConfigEditLock();
  ConfigEditLock(ConfigEditLock&& other) noexcept = default;
  ConfigEditLock& operator=(ConfigEditLock&& other) noexcept;
  ConfigEditLock(const ConfigEditLock&) = delete;
  ConfigEditLock& operator=(const ConfigEditLock&) = delete;

  // Takes the lock, making the companion file when needed. When it cannot be had,
  // held() is false and *error says why: kSharingViolation while another editor holds
  // it, kPathNotFound when the directory does not exist.
  static ConfigEditLock Take(std::string_view config_file, int* error = nullptr);

  bool held() const { return file_.is_open(); }

 private:
  void Release();
  DosFile file_;
};

// True while another program holds the edit lock of config_file.
bool ConfigBeingEdited(std::string_view config_file);

}  // namespace zpm
