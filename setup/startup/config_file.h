// Opening SETUP.MGR for the run: read and write with exclusive sharing (DOS open mode
// 92h), held open until the program ends so that no other program changes it
// meanwhile.
#pragma once

#include <string>
#include <string_view>

#include "foundation/config_record.h"
#include "platform/dos_file.h"

namespace zpm {

enum class ConfigOpen {
  kLoaded,   // the first 21683 bytes are in the record
  kAbsent,   // no such file, or a short one: offer to create the defaults
  kRefused,  // it exists but cannot be had (another program holds it, no rights)
};

struct ConfigOpenResult {
  ConfigOpen outcome = ConfigOpen::kAbsent;
  // kRefused: "Unable to open '<NAME>': <DOS error text>".
  std::string message;
};

// held keeps the open file (and its lock) for the caller. A read error on the opened
// file throws RunTimeError.
ConfigOpenResult OpenConfiguration(std::string_view file_name, ConfigRecord& record, DosFile& held);

}  // namespace zpm
