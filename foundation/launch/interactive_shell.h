// The shell a sysop types into (Alt-Z, the DOS shell): $SHELL when it is set, else
// COMSPEC; batch files keep running through COMSPEC. A POSIX shell is started so that
// EXIT, typed in any case, ends it as it did under DOS.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/launch/child_environment.h"
#include "platform/files/temporary_file.h"

namespace zpm {

// How to start the shell: the program, its command tail, and a NAME=value the child
// environment must get ("" for none). Owns the start-up file while the shell runs.
struct InteractiveShell {
  std::string program;
  std::string arguments;
  std::string environment_entry;
  std::unique_ptr<TemporaryFile> startup_file;
};

// The shell to run: SHELL from environment when set, else its COMSPEC.
std::string InteractiveShellProgram(const ChildEnvironment& environment);

// The start-up text that makes EXIT, Exit, eXiT... end the shell after the sysop's own
// start-up file (bash: ~/.bashrc; others: what ENV named, kept in ZPM_USER_ENV) ran.
std::string ExitAliasScript();

// bash gets --rcfile, the other POSIX shells but zsh get ENV; any other shell starts
// plainly.
InteractiveShell PlanInteractiveShell(std::string_view program);

// Gives environment what the shell needs for the time it runs: ENV, with the sysop's
// own ENV kept in ZPM_USER_ENV; the destructor puts the sysop's ENV back.
class ShellEnvironment {
 public:
  ShellEnvironment(ChildEnvironment& environment, const InteractiveShell& shell);
  ~ShellEnvironment();
  ShellEnvironment(const ShellEnvironment&) = delete;
  ShellEnvironment& operator=(const ShellEnvironment&) = delete;

 private:
  ChildEnvironment& environment_;
  std::string user_env_;
  bool changed_ = false;
};

}  // namespace zpm
