// The keyboard lock: while locked, every key is taken towards the lock password and
// no command works.
#pragma once

#include <string>

#include "manager/context/manager_context.h"
#include "platform/terminal/keyboard.h"

namespace zpm {

// Locks with the given password, or asks for one when it is empty; the Utilities
// protection asks for the manager password first. Cancelled by a wrong password,
// Esc or an empty entry.
void LockKeyboard(ManagerContext& context, const std::string& password);

// Takes one key while locked; ends the lock when the password is complete.
void TakeLockedKey(ManagerContext& context, KeyEvent key);

}  // namespace zpm
