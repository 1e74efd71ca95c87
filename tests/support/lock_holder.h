// Another process holding a file open with a sharing mode, for as long as the object
// lives: the way a mailer task or the setup program holds a shared file.
#pragma once

#include <sys/types.h>
#include <string>

#include "platform/files/dos_file.h"

namespace zpm::test {

class LockHolder {
 public:
  // Forks a child that opens dos_name with access and share and keeps it open until
  // the holder is destroyed. opened() tells whether the child's open succeeded.
  LockHolder(const std::string& dos_name, Access access, Share share);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool opened() const { return opened_; }

 private:
  pid_t child_ = -1;
  int release_fd_ = -1;
  bool opened_ = false;
};

}  // namespace zpm::test
