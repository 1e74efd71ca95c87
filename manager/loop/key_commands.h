// The keys of the main screen.
#pragma once

#include "manager/context/manager_context.h"
#include "platform/terminal/keyboard.h"

namespace zpm {

// Handles one key (the keyboard lock included), then runs a monitor pass, makes the
// poll due at once and restarts the blanking timer.
void HandleKey(ManagerContext& context, KeyEvent key);

}  // namespace zpm
