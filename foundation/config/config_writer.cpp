#include "foundation/config/config_writer.h"

#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"

namespace zpm {

ConfigWriteResult WriteConfiguration(std::string_view file_name, const ConfigRecord& record) {
  ConfigWriteResult result;
  int error = 0;
  if (ReplaceFileAtomically(file_name, record.raw(), &error)) {
    result.ok = true;
    return result;
  }
  result.dos_error = error;
  if (error == dos_error::kDiskFull) {
    result.failure = ConfigWriteFailure::kDiskFull;
    result.message = "Insufficient diskspace";
  } else {
    result.failure = ConfigWriteFailure::kCannotCreate;
    result.message = "Unable to create '" + UpperAscii(file_name) + "': Access denied";
  }
  return result;
}

}  // namespace zpm
