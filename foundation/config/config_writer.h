// Writing SETUP.MGR: the whole record through a temporary file and a rename, so that
// a full disk or a crash leaves either the old or the new configuration, never a
// missing or short one.
#pragma once

#include <string>
#include <string_view>

#include "foundation/config/config_record.h"

namespace zpm {

enum class ConfigWriteFailure { kNone, kCannotCreate, kDiskFull };

struct ConfigWriteResult {
  bool ok = false;
  ConfigWriteFailure failure = ConfigWriteFailure::kNone;
  int dos_error = 0;
  // The setup program's text for the failure: "Unable to create '<FILE>': Access
  // denied" or "Insufficient diskspace"; empty on success.
  std::string message;
};

// Replaces file_name with the 21683 bytes of record. On failure the old file is
// left as it was.
ConfigWriteResult WriteConfiguration(std::string_view file_name, const ConfigRecord& record);

}  // namespace zpm
