/*
 * Opens a record file for update while denying others write access, repeating a failed open at
 * once, without a pause.
 */
#include "foundation/records/record_file_open.h"

namespace zpm {

DosFile OpenRecordFileForUpdate(std::string_view file_name, bool create, bool* missing) {
  if (missing) *missing = false;
  for (int attempt = 0; attempt < kRecordFileOpenAttempts; ++attempt) {
    int error = 0;
    DosFile file = create ? DosFile::OpenOrCreate(file_name, Share::kDenyWrite, &error)
                          : DosFile::Open(file_name, Access::kReadWrite, Share::kDenyWrite, &error);
    if (file.is_open()) return file;
    // A retry helps against a passing lock, not an absent path, so this ends the loop early.
    if (error == dos_error::kFileNotFound || error == dos_error::kPathNotFound) {
      if (missing) *missing = true;
      break;
    }
  }
  return {};
}

}  // namespace zpm
