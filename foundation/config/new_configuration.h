// A new SETUP.MGR record with every default the setup program gives it.
#pragma once

#include <string_view>

#include "foundation/config/config_record.h"

namespace zpm {

// Every byte zero, then the signature, the version and the default settings. The
// Temporary path is the TEMP environment variable (with a trailing "\") when TEMP is
// set, else ".\".
ConfigRecord DefaultConfiguration();

// DefaultConfiguration, and SEMAFORE.MGR created in home_directory (which ends in a
// separator, or is empty for the current directory) with its default record when no
// such file exists there. Importing the mailer's settings is the caller's next step.
ConfigRecord NewConfiguration(std::string_view home_directory);

}  // namespace zpm
