// The "Open" window: the configuration file is missing (or short); Esc ends the
// program, Space creates a new configuration.
#pragma once

#include <string_view>

#include "foundation/ui/screen.h"

namespace zpm {

// True for Space (create), false for Esc.
bool AskToCreateConfiguration(Screen& screen, std::string_view file_name);

}  // namespace zpm
