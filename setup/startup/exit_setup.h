// Leaving the setup program: the save question, the write of SETUP.MGR and its
// failure windows.
#pragma once

#include <optional>

#include "setup/session/setup_session.h"

namespace zpm {

// The exit code of a run whose configuration could not be written.
inline constexpr int kWriteFailedExitCode = 1;

// Closes the top window and, when the record is new or changed, writes it (a changed
// one after "Save changes? (Y,N)"; the GoBackTimer answers Y there). The code the
// program ends with, or no value when the user pressed Esc at the question and the
// caller should go on.
std::optional<int> ExitSetup(SetupSession& session, int exit_code);

}  // namespace zpm
