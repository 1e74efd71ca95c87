/*
 * Opens a command shell in two ways built on one plan: InteractiveShellProgram picks the program,
 * PlanInteractiveShell prepares its start-up and ShellEnvironment sets ENV while it runs.
 * PromptShell works on the launcher's own environment and goes through LaunchProgram; DosShell
 * makes a separate environment and goes through SwapSpawn, between the host's callbacks. In both,
 * locals die in reverse order, so ENV is restored before the start-up file is released, and the
 * saved directory comes last.
 */
#include "foundation/launch/dos_shell.h"

#include "foundation/launch/command_tail.h"
#include "foundation/launch/interactive_shell.h"
#include "platform/base/environment.h"
#include "platform/files/dos_path.h"
#include "platform/files/working_directory.h"
#include "platform/terminal/console_io.h"

namespace zpm {
namespace {

// Attributes are reset before the erase, so that the screen is not cleared in a leftover colour.
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h";

std::string ManagerBanner(bool ansi) {
  if (!ansi) return "Type 'EXIT' to return to ZPMGR.\n";
  return std::string(kClearScreen) + "Type '\x1b[1;33mEXIT\x1b[0m' to return to ZPMGR.\r\n";
}

}  // namespace

bool AnsiConsolePresent() {
  std::string term = GetEnv("TERM");
  return StandardOutputIsTerminal() && !term.empty() && term != "dumb";
}

std::string PromptToPs1(std::string_view prompt) {
  std::string ps1;
  for (size_t i = 0; i < prompt.size(); ++i) {
    // A "$" at the very end has no code after it and stays as text. "$p$g" becomes "${PWD}>",
    // which the shell expands when it shows the prompt.
    if (prompt[i] != '$' || i + 1 == prompt.size()) {
      ps1 += prompt[i];
      continue;
    }
    switch (UpperAscii(prompt[++i])) {
      case 'E': ps1 += '\x1b'; break;
      case '_': ps1 += '\n'; break;
      case 'P': ps1 += "${PWD}"; break;
      case 'G': ps1 += '>'; break;
      case 'L': ps1 += '<'; break;
      case 'B': ps1 += '|'; break;
      case 'Q': ps1 += '='; break;
      case '$': ps1 += '$'; break;
      default: break;
    }
  }
  return ps1;
}

void PromptShell(Launcher& launcher, bool ansi_console) {
  SavedDirectory saved;
  ChildEnvironment& environment = launcher.environment();
  std::string_view prompt = ansi_console ? kAnsiShellPrompt : kPlainShellPrompt;
  environment.SetChildEnv(prompt);
  InteractiveShell shell = PlanInteractiveShell(InteractiveShellProgram(environment));
  if (IsPosixShell(shell.program)) {
    std::string ps1 = PromptToPs1(prompt.substr(prompt.find('=') + 1));
    environment.SetChildEnv("PS1=" + ps1);
    // The user's start-up file may set PS1 itself; the script from ExitAliasScript puts this copy
    // back afterwards.
    environment.SetChildEnv("ZPM_PS1=" + ps1);
  }
  ShellEnvironment shell_environment(environment, shell);
  launcher.LaunchProgram(shell.program, shell.arguments, kStandardSwapFlags, 0xFFFF, true,
                         ansi_console ? kClearScreen : std::string_view());
}

void DosShell(bool announce, Launcher& launcher, Clock& clock, ManagerShellHost& host) {
  if (!host.AuthorizeShell()) return;
  SavedDirectory saved;
  if (announce) {
    host.LogLine("Invoking DOS shell");
    clock.Sleep(500);
  }
  host.LeavingForShell();
  EnsureComspec();
  ChildEnvironment environment;
  InteractiveShell shell = PlanInteractiveShell(InteractiveShellProgram(environment));
  ShellEnvironment shell_environment(environment, shell);
  SpawnOptions options;
  // Without a created environment the child simply inherits this process's own.
  if (environment.created()) options.environment = &environment;
  options.banner = ManagerBanner(AnsiConsolePresent());
  launcher.SwapSpawn(shell.program, shell.arguments, options);
  host.BackFromShell(announce);
}

}  // namespace zpm
