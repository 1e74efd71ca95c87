// Runs every program the task manager starts for the user or the system, described
// by an ExternalProgram record, and coordinates with the mailer tasks around it
// through semaphore files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/launch/launcher.h"
#include "foundation/records/external_program.h"
#include "manager/context/manager_context.h"
#include "platform/files/working_directory.h"
#include "platform/terminal/video_buffer.h"

namespace zpm {

// change_dir: run the program in its own directory. The record is not changed;
// failures are reported in the log window. Gives the program's errorlevel, or no value
// when it did not run (or could not be started).
std::optional<int> RunExternalProgram(ManagerContext& context, bool change_dir,
                                      const ExternalProgram& program);

// For an entry without a program that a key asked for: "Unable to execute the " + what
// + ": Program not defined" (log character "?"), then the waiting line. Where such
// an entry runs unattended it is skipped without a word.
void ReportProgramNotDefined(ManagerContext& context, const std::string& what);

// "1,000,000 bytes free" as the disk-space message gives it: " kB free)" and so on.
std::string FreeSpaceText(int64_t free_bytes);

// The pieces that the event launcher runs its programs with as well.

// True for a batch file, which runs through COMSPEC: ".BAT", ".BTM" or ".CMD" in the name.
bool IsBatchFile(std::string_view program);

// What to look up: the program (cut at its first blank) and its arguments, and how the
// two launchers differ in what they run for a batch file.
struct ProgramLookup {
  std::string program;
  std::string arguments;
  // The name handed to COMSPEC after "/C ": the runner gives the program file as its
  // record wrote it (arguments included); the event launcher leaves it empty and the
  // path that was found is given.
  std::optional<std::string> batch_name;
  // With COMSPEC unset the runner searches COMMAND.COM along PATH; the event launcher
  // runs the empty name, whose start then fails and is reported.
  bool command_com_fallback = false;
};
struct ResolvedProgram {
  std::string program;    // the file to start: the path found, or COMSPEC
  std::string arguments;  // "/C <batch file> <arguments>" for a batch file
};
// Looks the program up (as given, then along PATH) and turns a batch file into a run
// of COMSPEC. No value when it was not found (reported in the log window).
std::optional<ResolvedProgram> ResolveProgram(ManagerContext& context, const ProgramLookup& lookup);
// "Unable to execute '<PROGRAM>': File not found" (DOS error 2), "...: Path not found"
// (3) or "...: Insufficient memory" (8); other codes are not reported.
void ReportStartFailure(ManagerContext& context, const std::string& program, int dos_error);
// Why the launcher's SwapSpawn could not run program: "Unable to open '<FILE>': <reason>"
// for a redirection of its batch line that could not be opened, else as
// ReportStartFailure with the launcher's DOS error.
void ReportSpawnFailure(ManagerContext& context, const std::string& program);
// The directory part of a program name without its closing separator, except for a
// root such as "C:\"; empty for a bare name.
std::string ProgramDirectory(const std::string& program);
bool ChangeDirectory(const std::string& dos_directory);
// Back to the directory saved before a run; a failure is reported.
void ReturnToDirectory(ManagerContext& context, SavedDirectory& saved);

// The screen while a child runs: with "Output visible" the child gets a cleared
// screen and the terminal, and the manager's screen comes back afterwards.
struct ChildScreen {
  bool visible = false;
  CursorState cursor;
  ChildTerminal terminal() const {
    return visible ? ChildTerminal::kHandOver : ChildTerminal::kDetached;
  }
};
ChildScreen ClearScreenForChild(ManagerContext& context);
void RestoreScreenAfterChild(ManagerContext& context, const ChildScreen& child);

}  // namespace zpm
