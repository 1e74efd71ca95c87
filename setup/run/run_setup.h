// One run of the setup program from the frame to the end: load or create SETUP.MGR,
// the Import command, the login, the main menu.
#pragma once

#include <string>

#include "setup/session/setup_session.h"
#include "setup/startup/command_line.h"

namespace zpm {

struct SetupEnd {
  int exit_code = 0;
  std::string message;  // shown as a plain line after the screen is given back
};

// The configuration is named by session.config_file; its edit lock is held for the run.
SetupEnd RunSetup(SetupSession& session, const SetupOptions& options);

// The exit code of a run that found SETUP.MGR held by another editor or program.
inline constexpr int kConfigurationRefusedExitCode = 2;

}  // namespace zpm
