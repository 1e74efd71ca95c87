// What follows every load of the configuration: colours, audio window, log settings
// and the multitasker's say over screen blanking; and the reload after the setup
// program has run.
#pragma once

#include "manager/manager_context.h"

namespace zpm {

void ApplyConfiguration(ManagerContext& context);

// Reads SETUP.MGR again (the reload form); a failed reload ends the program.
void ReloadConfiguration(ManagerContext& context);

}  // namespace zpm
