// What the simulator plays by, read from the installation the way the task manager
// reads it: SETUP.MGR for the directories and the Received semaphore, BL.SYS for the
// mailer directory and the main address, SEMAFORE.MGR for each node's semaphore
// names, and the nodelist for the systems that call and are called.
#pragma once

#include <optional>
#include <string>

#include "tools/zpmdemo/simulator.h"

namespace zpm::demo {

// The demo environment (UseDemoEnvironment) must be in place. No value, with *error
// set, when SETUP.MGR or BL.SYS cannot be read.
std::optional<SimulatorSetup> LoadSimulatorSetup(std::string* error);

}  // namespace zpm::demo
