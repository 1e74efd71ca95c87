#include "foundation/config/config_edit_lock.h"

#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"

namespace zpm {
namespace {

// The companion opened (made when missing) and locked. One that another user made
// may be read-only here: the lock needs no more, except on file systems that take an
// exclusive lock only on a file open for writing, so that comes first.
DosFile OpenAndLock(const std::string& name, int* error) {
  DosFile file = DosFile::OpenOrCreate(name, Share::kExclusive, error);
  if (*error != dos_error::kAccessDenied) return file;
  int read_error = 0;
  file = DosFile::Open(name, Access::kRead, Share::kExclusive, &read_error);
  if (read_error != dos_error::kFileNotFound) *error = read_error;
  return file;
}

}  // namespace

std::string ConfigEditLockName(std::string_view config_file) {
  PathParts parts = SplitPath(config_file);
  return parts.dir + "." + UpperAscii(parts.name + parts.ext) + ".LCK";
}

ConfigEditLock::~ConfigEditLock() { Release(); }

ConfigEditLock& ConfigEditLock::operator=(ConfigEditLock&& other) noexcept {
  if (this != &other) {
    Release();
    file_ = std::move(other.file_);
  }
  return *this;
}

// Removed while still locked: whoever opened the old file before and gets its lock
// afterwards sees that the name no longer names it, and takes the name afresh.
void ConfigEditLock::Release() {
  if (!file_.is_open()) return;
  RemoveFile(file_.host_path());
  file_.Close();
}

ConfigEditLock ConfigEditLock::Take(std::string_view config_file, int* error) {
  std::string name = ConfigEditLockName(config_file);
  ConfigEditLock lock;
  int failure = 0;
  for (int attempt = 0; attempt < kFileOpenAttempts; ++attempt) {
    lock.file_ = OpenAndLock(name, &failure);
    if (!lock.file_.is_open() || lock.file_.IsNamedBy(name)) break;
    lock.file_.Close();
  }
  // Names that kept changing under it: others are taking and leaving the lock.
  if (!lock.held() && failure == 0) failure = dos_error::kSharingViolation;
  if (error) *error = failure;
  return lock;
}

bool ConfigBeingEdited(std::string_view config_file) {
  int error = 0;
  DosFile probe =
      DosFile::Open(ConfigEditLockName(config_file), Access::kRead, Share::kDenyWrite, &error);
  return error == dos_error::kSharingViolation;
}

}  // namespace zpm
