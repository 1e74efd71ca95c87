// What follows every load of the configuration: colours, audio window, log settings
// and the multitasker's say over screen blanking; and the reload after the setup
// program has run.
#pragma once

#include "manager/context/manager_context.h"

namespace zpm {

void ApplyConfiguration(ManagerContext& context);

// Reads SETUP.MGR again (the reload form). A reload that fails (the file held by
// another program, spoiled or gone) keeps the running configuration and says why in
// the log; the next reload tries again. The manager never ends over it.
void ReloadConfiguration(ManagerContext& context);

// After the setup program: a line in the log when another setup program still edits
// the configuration (the one just started was refused, and the reload reads what was
// saved last).
void NoteOtherEditor(ManagerContext& context);

}  // namespace zpm
