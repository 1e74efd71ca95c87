// Runs every program the task manager starts for the user or the system, described
// by an ExternalProgram record, and coordinates with the mailer tasks around it
// through semaphore files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/external_program.h"
#include "foundation/launcher.h"
#include "manager/manager_context.h"
#include "platform/working_directory.h"
#include "platform/video_buffer.h"

namespace zpm {

// change_dir: run the program in its own directory. The record is not changed;
// failures are reported in the log window. Gives the program's errorlevel, or no value
// when it did not run (or could not be started).
std::optional<int> RunExternalProgram(ManagerContext& context, bool change_dir,
                                      const ExternalProgram& program);

// "1,000,000 bytes free" as the disk-space message gives it: " kB free)" and so on.
std::string FreeSpaceText(int64_t free_bytes);

// The pieces that the event launcher runs its programs with as well.

// True for a batch file, which runs through COMSPEC: ".BAT", ".BTM" or ".CMD" in the name.
bool IsBatchFile(std::string_view program);
// "Unable to execute '<PROGRAM>': File not found" (DOS error 2), "...: Path not found"
// (3) or "...: Insufficient memory" (8); other codes are not reported.
void ReportStartFailure(ManagerContext& context, const std::string& program, int dos_error);
// The directory part of a program name without its closing
// separator, except for a root such as "C:\"; empty for a bare name.
std::string ProgramDirectory(const std::string& program);
bool ChangeDirectory(const std::string& dos_directory);
// Back to the directory that CurrentDirectory gave before a run; a failure is reported.
void ReturnToDirectory(ManagerContext& context, const std::string& host_directory);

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
