// The login of a system user before the menus open. A user who is not a Supervisor
// may only change the own password, and the program ends afterwards.
#pragma once

#include <optional>

#include "setup/session/setup_session.h"

namespace zpm {

// No value when the user may go on to the menus with full access (also when no
// login is needed); else the code the program ends with.
std::optional<int> LogIn(SetupSession& session);

}  // namespace zpm
