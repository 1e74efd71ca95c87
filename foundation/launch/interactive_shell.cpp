/*
 * Chooses the shell a user types into and has it run a generated script that aliases EXIT.
 * PlanInteractiveShell writes the script to a temporary file and passes it to bash as an option,
 * or to other POSIX shells through ENV, which ShellEnvironment then sets and later restores. The
 * InteractiveShell must outlive the child, because it owns that file.
 */
#include "foundation/launch/interactive_shell.h"

#include "foundation/launch/command_tail.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

std::string_view BaseName(std::string_view program) {
  size_t slash = program.find_last_of("/\\");
  return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

// Every spelling of "exit" but the lower-case one, which the shell knows already.
std::string ExitAliases() {
  std::string aliases = "alias";
  for (int mask = 1; mask < 16; ++mask) {
    std::string word = "exit";
    for (int i = 0; i < 4; ++i) {
      // Each bit of mask raises one letter: 5 (bits 0 and 2) gives "ExIt". Mask 0 would be plain
      // "exit", so the loop starts at 1.
      if (mask & (1 << i)) word[i] = UpperAscii(word[i]);
    }
    aliases += " " + word + "=exit";
  }
  return aliases + "\n";
}

}  // namespace

std::string InteractiveShellProgram(const ChildEnvironment& environment) {
  std::string shell = environment.GetChildEnv("SHELL");
  return shell.empty() ? environment.GetChildEnv("COMSPEC") : shell;
}

std::string ExitAliasScript() {
  // With --rcfile bash no longer reads ~/.bashrc by itself, so the script does. The user's files
  // run first, so that the prompt and aliases set here win.
  return "# Started by the task manager: EXIT in any case ends this shell, as under DOS.\n"
         "if [ -n \"$BASH_VERSION\" ] && [ -r \"$HOME/.bashrc\" ]; then . \"$HOME/.bashrc\"; fi\n"
         "if [ -n \"$ZPM_USER_ENV\" ] && [ -r \"$ZPM_USER_ENV\" ]; then . \"$ZPM_USER_ENV\"; fi\n"
         "if [ -n \"$ZPM_PS1\" ]; then PS1=$ZPM_PS1; fi\n" +
         ExitAliases();
}

InteractiveShell PlanInteractiveShell(std::string_view program) {
  InteractiveShell shell;
  shell.program = std::string(program);
  std::string_view name = BaseName(program);
  if (!IsPosixShell(name) || EqualsIgnoringCase(name, "zsh")) return shell;
  shell.startup_file = std::make_unique<TemporaryFile>("zpmshell.", ExitAliasScript());
  const std::string& rc = shell.startup_file->path();
  // With no file to point at, the shell still starts, only without the aliases.
  if (rc.empty()) return shell;
  if (EqualsIgnoringCase(name, "bash")) {
    // The quotes keep a path with blanks one word when the command tail is split.
    shell.arguments = "--rcfile \"" + rc + "\"";
  } else {
    shell.environment_entry = "ENV=" + rc;
  }
  return shell;
}

ShellEnvironment::ShellEnvironment(ChildEnvironment& environment, const InteractiveShell& shell)
    : environment_(environment), user_env_(environment.GetChildEnv("ENV")) {
  if (shell.environment_entry.empty()) return;
  // ENV is about to name the script, so the script finds the user's file through this variable.
  if (!user_env_.empty()) environment_.SetChildEnv("ZPM_USER_ENV=" + user_env_);
  environment_.SetChildEnv(shell.environment_entry);
  changed_ = true;
}

ShellEnvironment::~ShellEnvironment() {
  if (!changed_) return;
  environment_.SetChildEnv("ENV=" + user_env_);
  environment_.SetChildEnv("ZPM_USER_ENV=");
}

}  // namespace zpm
