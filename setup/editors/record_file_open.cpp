/*
 * Opens a record file through the shared retry policy and reduces the error code to whether the
 * file or its directory is absent.
 */
#include "setup/editors/record_file_open.h"

namespace zpm {

DosFile OpenRecordFileForUpdate(std::string_view file_name, bool create, bool* missing) {
  int error = 0;
  DosFile file = OpenWithRetries(file_name, Access::kReadWrite, Share::kDenyWrite,
                                 create ? WhenNotFound::kCreate : WhenNotFound::kStop, &error);
  // Written on success too, as false, so the caller need not preset it.
  if (missing) {
    *missing =
        !file.is_open() && (error == dos_error::kFileNotFound || error == dos_error::kPathNotFound);
  }
  return file;
}

}  // namespace zpm
