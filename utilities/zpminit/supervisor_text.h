// What makes the start script a supervisor: the loop that runs zpmgr, acts on the
// errorlevel it ends with and starts it again, and the errorlevels file that tells
// the loop what to do for each errorlevel.
#pragma once

#include <string>
#include <string_view>

namespace zpm::init {

// Beside the start script in the installation directory.
inline constexpr std::string_view kErrorlevelsFile = "errorlevels";

// The loop, for the end of the start script: it expects ZP and ZPMGR exported, the
// current directory the installation, self the script's absolute path and zpmgr the
// program. Without arguments beyond zpmgr's switches it runs in this terminal; with
// --tmux SERVER it runs itself in a detached tmux session and waits for it.
std::string SupervisorLoopText();

// The errorlevels file as zpminit writes it: Alt-Q, a stop signal and a start from
// zpmgr's own shell end the loop, every other errorlevel starts zpmgr again.
std::string ErrorlevelsText();

}  // namespace zpm::init
