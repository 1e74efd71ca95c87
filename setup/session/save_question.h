// "Save changes? (Y,N)", asked when the program ends and when the node-status editor
// closes, and the window that reports a file that could not be written.
#pragma once

#include <string_view>

#include "setup/session/setup_session.h"

namespace zpm {

enum class SaveAnswer { kYes, kNo, kBack };

// Y or the GoBackTimer: kYes; N: kNo; Esc: kBack.
SaveAnswer AskSaveChanges(SetupSession& session);

// "Unable to create '<FILE>': Access denied" (in a window grown for the name) or
// "Insufficient diskspace", until a key or 30 seconds; help is the help line of the
// disk-full window.
void ShowWriteFailure(SetupSession& session, std::string_view file_name, int dos_error,
                      std::string_view help);

}  // namespace zpm
