// The two command shells a user can open: the prompt shell (Alt-Z inside any dialog,
// and the setup program's DOS shell) and the task manager's own DOS shell (Alt-Z on
// its main screen).
#pragma once

#include <string>
#include <string_view>

#include "foundation/launch/launcher.h"
#include "platform/process/clock.h"

namespace zpm {

// The PROMPT the prompt shell sets, for a console that understands ANSI sequences
// and for one that does not. Both programs use the same two texts.
inline constexpr std::string_view kAnsiShellPrompt =
    "PROMPT=$e[30;0m$mType \"$e[33;1mEXIT$e[30;0m\" to return to ZPMGR.$_$m$p$g";
inline constexpr std::string_view kPlainShellPrompt =
    "PROMPT=$mType \"EXIT\" to return to ZPMSETUP.$_$m$p$g";

// True when standard output is a terminal that takes ANSI sequences (TERM set and
// not "dumb"): where DOS had its ANSI console driver.
bool AnsiConsolePresent();

// A DOS PROMPT text as a POSIX shell's PS1: $e escape, $_ new line, $p the current
// directory, $g $l $b $q for > < | =, $$ for $; other codes show nothing.
std::string PromptToPs1(std::string_view prompt);

// Sets PROMPT in the child environment (and PS1 when COMSPEC is a POSIX shell), runs
// COMSPEC through LaunchProgram on a cleared terminal and comes back to the current
// directory. The shell's result is not examined.
void PromptShell(Launcher& launcher, bool ansi_console);

// What the task manager does around its DOS shell; the log is closed and reopened
// by the launcher's ChildHooks.
class ManagerShellHost {
 public:
  virtual ~ManagerShellHost() = default;
  // When the "DOS shell" protection bit is set, asks for the manager password; false
  // (wrong password, Esc) cancels the shell.
  virtual bool AuthorizeShell() = 0;
  // Writes a plain log line ("Invoking DOS shell").
  virtual void LogLine(std::string_view text) = 0;
  // Right before the shell: deletes ZPALIVE.MGR.
  virtual void LeavingForShell() = 0;
  // After it: creates ZPALIVE.MGR, resets the display settings, re-reads the
  // configuration and, when announce is set, puts "Waiting for new mail or files" back.
  virtual void BackFromShell(bool announce) = 0;
};

// The task manager's DOS shell: COMSPEC through SwapSpawn with empty arguments and
// the manager's own environment, under "Type 'EXIT' to return to ZPMGR.". With
// announce the shell is logged and followed by a 500 ms pause on clock.
void DosShell(bool announce, Launcher& launcher, Clock& clock, ManagerShellHost& host);

}  // namespace zpm
