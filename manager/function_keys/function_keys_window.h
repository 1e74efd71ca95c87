// The Alt-K window: which function key holds which program.
#pragma once

#include "manager/context/manager_context.h"

namespace zpm {

// Shows the titles of the 24 keys until a key is pressed or 30 seconds pass. The
// key that closes the window stays waiting for the main loop.
void ShowFunctionKeys(ManagerContext& context);

}  // namespace zpm
