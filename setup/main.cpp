// zpmcfg: the setup program. Edits SETUP.MGR and, through its menus, the events, the
// nodelists, the rules, the users, the function keys and the node statuses.
#include <iostream>
#include <string>
#include <vector>

#include "foundation/config/config_record.h"
#include "foundation/launch/dos_shell.h"
#include "foundation/launch/launcher.h"
#include "foundation/run/program_identity.h"
#include "foundation/ui/screen.h"
#include "platform/base/environment.h"
#include "platform/process/run_time_error.h"
#include "platform/terminal/terminal_session.h"
#include "setup/run/run_setup.h"
#include "setup/session/setup_session.h"
#include "setup/startup/command_line.h"
#include "setup/startup/setup_directories.h"
#include "setup/startup/usage_text.h"

namespace zpm {
namespace {

constexpr int kRunTimeErrorExitCode = 1;

int Run(const SetupOptions& options) {
  // Checked before the TerminalSession exists, so a refusal is written as ordinary output.
  if (RefuseUndrivableTerminal("zpmcfg", "the setup screens", std::cout)) return 1;
  TerminalSession terminal_session(options.mono);
  Terminal& terminal = terminal_session.terminal();
  Renderer& renderer = terminal_session.renderer();
  VideoBuffer& buffer = terminal_session.buffer();
  Screen screen(buffer, renderer, terminal_session.keyboard(), terminal_session.clock(),
                terminal_session.speaker());
  screen.SetGeometry();
  screen.set_no_shadow(options.no_shadow);
  Launcher launcher(renderer);
  // The hook keeps a reference to the local launcher, so it may only be called while Run is
  // active; the whole of RunSetup lies within that time.
  screen.hooks().alt_z = [&](int) { PromptShell(launcher, AnsiConsolePresent()); };

  ConfigRecord record;
  SetupDirectories dirs = FindSetupDirectories();
  // A file given on the command line is used as it stands, not joined to the home directory. The
  // default is plain concatenation, so dirs.home must end in its separator.
  const std::string config_file =
      options.config_file.empty() ? dirs.home + "SETUP.MGR" : options.config_file;
  SetupSession session{screen, launcher, record, dirs.home, dirs.mailer, config_file};
  // Set before RunSetup, because each GoBackTimer reads the flag from the session.
  session.no_timer = options.no_timer;
  try {
    SetupEnd end = RunSetup(session, options);
    // The last picture is shown and the terminal stopped before the message is printed, so that
    // the text lands on the normal output and not on the setup screen.
    renderer.Present(buffer);
    terminal.Stop();
    if (!end.message.empty()) std::cout << end.message << std::endl;
    return end.exit_code;
  } catch (const RunTimeError& error) {
    terminal.Stop();
    std::cout << "Runtime error " << error.code() << " at " << error.address() << std::endl;
    return kRunTimeErrorExitCode;
  }
}

}  // namespace
}  // namespace zpm

int main(int argc, char** argv) {
  zpm::EnsureComspec();
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  // Version and usage requests are answered before Run sets up a terminal, so they also work where
  // the setup screens cannot. Both end with code 0.
  if (zpm::AnswerVersion("zpmcfg", parameters, std::cout)) return 0;
  zpm::SetupOptions options = zpm::ParseSetupCommandLine(parameters);
  if (options.usage || zpm::AsksForHelp(parameters)) {
    for (const std::string& line : zpm::SetupUsageLines()) std::cout << line << '\n';
    return 0;
  }
  return zpm::Run(options);
}
