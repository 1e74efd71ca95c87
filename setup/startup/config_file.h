// Opening SETUP.MGR for the run: the edit lock beside it, held until the program ends
// so that a second setup program is refused, and the record read under a brief shared
// lock, so that zpmgr and the utilities read the file whenever they need it meanwhile
// (the save replaces it atomically).
#pragma once

#include <string>
#include <string_view>

#include "foundation/config/config_edit_lock.h"
#include "foundation/config/config_record.h"

namespace zpm {

enum class ConfigOpen {
  kLoaded,   // the first 21683 bytes are in the record
  kAbsent,   // no such file, or a short one: offer to create the defaults
  kRefused,  // it exists but cannot be had (another editor or program holds it, no rights)
};

struct ConfigOpenResult {
  ConfigOpen outcome = ConfigOpen::kAbsent;
  // kRefused: "Unable to open '<NAME>': <DOS error text>", and for another editor's
  // hold a second line that says so.
  std::string message;
};

// The line below the refusal when another setup program edits the file.
inline constexpr std::string_view kOtherEditorLine = "another zpmcfg is editing it";

// lock receives the edit lock for the caller to keep. A read error on the opened file
// throws RunTimeError.
ConfigOpenResult OpenConfiguration(std::string_view file_name, ConfigRecord& record,
                                   ConfigEditLock& lock);

}  // namespace zpm
