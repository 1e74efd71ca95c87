/*
 * Carries one program record from its text to a finished run and undoes around it what the run
 * changed. RunExternalProgram is the spine: it works out the file, resolves it to something
 * startable, checks disk space, sets the semaphores, enters the directory, and hands over to
 * RunChild, which closes the log, spawns and reopens it. The checks come before the first
 * semaphore, so their failures leave nothing to undo. An empty optional passed back along this
 * chain means the child was not run, and RunExternalProgram then stops, after CleanUp if
 * semaphores already exist. Exits for a lost log or a requested stop wait until screen, semaphores
 * and directory are back.
 */
#include "manager/runner/external_runner.h"

#include <optional>

#include "foundation/launch/launcher.h"
#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "foundation/run/timers.h"
#include "foundation/text/macros.h"
#include "foundation/text/text_trim.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "manager/context/exit_program.h"
#include "manager/context/waits.h"
#include "manager/runner/program_output.h"
#include "platform/base/environment.h"
#include "platform/files/disk.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {
namespace {

constexpr uint8_t kSwapMethodNone = 9;
constexpr uint32_t kFreezeWaitSeconds = 30;
// Shared by both kinds of pause: the launcher shows it when the child owned the terminal,
// PauseForKey when the manager's own screen stayed up.
constexpr const char* kPausePrompt = " Press any key to return to ZenoPost Task Manager...";

// A semaphore the runner created for the run, and the stamp it had then.
struct CreatedSemaphore {
  std::string name;
  int64_t stamp = 0;
};

// What CreateRunSemaphores made and CleanUp must take away again. An empty member means the record
// did not ask for that semaphore, so CleanUp leaves any file of that name alone.
struct RunSemaphores {
  std::optional<CreatedSemaphore> no_scan;
  std::optional<CreatedSemaphore> sleep;
  std::optional<CreatedSemaphore> custom;
};

void ReportError(ManagerContext& context, const std::string& text) {
  context.log.WriteStatus(log_char::kError, text);
}

void WaitingLine(ManagerContext& context) {
  context.log.WriteStatus(log_char::kPlain, kWaitingLine);
}

// The stamp is read after the file is created, so it is the runner's own write that Untouched
// later compares with. Read earlier, it would make every semaphore look touched.
CreatedSemaphore Create(ManagerContext& context, const std::string& name) {
  CreateSemaphore(context.log, name);
  return {name, FileStampNs(name)};
}

// True when nobody touched the semaphore since the runner created it.
bool Untouched(const CreatedSemaphore& semaphore) {
  // A later stamp means that another task has written the file since and now relies on it, so
  // CleanUp leaves it in place.
  return FileStampNs(semaphore.name) <= semaphore.stamp;
}

void CleanUp(ManagerContext& context, const RunSemaphores& created) {
  if (created.custom && Untouched(*created.custom)) {
    context.log.WriteLog(log_char::kBrief,
                         "Deleting semaphore: '" + HostPath(created.custom->name) + "'");
    DeleteSemaphore(context.log, created.custom->name);
  }
  if (created.no_scan && Untouched(*created.no_scan)) {
    context.log.WriteLog(log_char::kBrief, "Rescan was disabled, deleting semaphore: '" +
                                               HostPath(created.no_scan->name) + "'");
    DeleteSemaphore(context.log, created.no_scan->name);
    // Scans were held off during the run, so one is asked for now. It has to follow the deletion
    // above, or the request would stand beside the semaphore that forbids it. When the no-rescan
    // file was touched, neither step happens.
    CreateSemaphore(context.log, context.Semaphore1() + manager_semaphore::kRescan);
  }
  if (created.sleep && Untouched(*created.sleep)) {
    context.log.WriteLog(log_char::kBrief, "All tasks were asleep, deleting semaphore: '" +
                                               HostPath(created.sleep->name) + "'");
    DeleteSemaphore(context.log, created.sleep->name);
  }
}

bool EnoughDiskSpace(ManagerContext& context, const ExternalProgram& program) {
  int64_t minimum_kb = program.Get(program_field::kMinimumDiskspace);
  // Zero switches the check off, and no drive is looked at.
  if (minimum_kb == 0) return true;
  for (char drive : CheckDriveLetters(program)) {
    int64_t free_bytes = DriveFreeBytes(drive);
    // The record's figure is in kB: 500 asks for 512000 bytes, and exactly that much is enough.
    // The first drive that falls short ends the check, so one drive is reported at most.
    if (free_bytes >= minimum_kb * 1024) continue;
    // The bracket opened here is closed by the text that FreeSpaceText returns.
    ReportError(context, std::string("Unable to execute: Insufficient diskspace on drive ") +
                             drive + ": (" + FreeSpaceText(free_bytes));
    WaitingLine(context);
    return false;
  }
  return true;
}

// The 30-second wait for the mailer tasks to freeze; false when Esc cancelled it.
bool WaitForFreeze(ManagerContext& context) {
  Screen& screen = context.screen;
  int bottom = screen.rows();
  WriteAt(
      screen, 1, bottom, 0x07,
      PadRight(" Waiting 30 seconds for active ZP tasks to freeze. Press <Esc> to cancel...", 80));
  Timer wait;
  SetTimer(wait, context.clock, kFreezeWaitSeconds);
  bool cancelled = false;
  // Ends in one of three ways: the time is up, Esc is pressed, or a stop is requested. The stop is
  // looked at before the keyboard, so waiting keys cannot delay it. Keys other than Esc are read
  // and dropped.
  while (!cancelled && !TimerExpired(wait, context.clock)) {
    Keyboard& keyboard = screen.keyboard();
    if (StopRequested(context)) {
      cancelled = true;  // the mailer tasks must not stay frozen behind the exit
    } else if (keyboard.KeyWaiting()) {
      cancelled = keyboard.ReadKey().character == key_char::kEsc;
    } else {
      WaitUntilDue(context, DueWait().Until(wait, context.clock));
    }
  }
  WriteAt(screen, 1, bottom, 0x07, std::string(screen.columns(), ' '));
  return !cancelled;
}

void PauseForKey(ManagerContext& context) {
  Screen& screen = context.screen;
  WriteAt(screen, 1, screen.rows(), 0x07, PadRight(kPausePrompt, screen.columns()));
  while (!screen.keyboard().KeyWaiting() && !StopRequested(context)) {
    WaitUntilDue(context, DueWait());
  }
  // A stop request can end the loop with no key waiting, hence the second look. The key is
  // consumed here so that the main loop does not take it for a command.
  if (screen.keyboard().KeyWaiting()) screen.keyboard().ReadKey();
  WriteAt(screen, 1, screen.rows(), 0x07, std::string(screen.columns(), ' '));
}

// The run itself: the manager's semaphores, the log and the screen around the child.
// False when the log could not be opened again; errorlevel: none when it did not start.
bool RunChild(ManagerContext& context, const std::string& utility, const std::string& program,
              const std::string& switches, bool pause, std::optional<int>& errorlevel) {
  ChildScreen child_screen = ClearScreenForChild(context);
  // From here to the spawn the order matters: the alive semaphore gives way to the shell one while
  // the log can still record it, then the log is measured and closed. After the run the steps are
  // undone, with the log opened first because the later steps write to it.
  std::string s1 = context.Semaphore1();
  DeleteSemaphore(context.log, s1 + manager_semaphore::kAlive);
  CreateSemaphore(context.log, s1 + manager_semaphore::kShell);
  // Measured before closing, so that a different size afterwards shows that lines were added in
  // the meantime and the returning line is worth writing.
  int64_t log_size = FileSize(context.log.file_name());
  context.log.CloseLog();

  SpawnOptions options;
  options.terminal = child_screen.terminal();
  // A child that owns the terminal leaves its output there: the prompt goes below it,
  // before the manager's screen comes back.
  bool pause_on_terminal = pause && options.terminal == ChildTerminal::kHandOver;
  if (pause_on_terminal) options.pause_prompt = kPausePrompt;
  // A detached child has no terminal to write to, so its output is sent to a file. The name may
  // come back empty, and then the run goes on without one.
  if (options.terminal == ChildTerminal::kDetached) {
    options.output_file = ProgramOutputFile(context, utility);
  }
  int result = context.launcher.SwapSpawn(program, switches, options);
  // A result of -1 means the spawn itself failed. The caller's errorlevel then stays empty, which
  // keeps a failed start apart from a program that ended with 0.
  if (result != -1) errorlevel = result;

  bool log_open = context.log.ReopenLog();
  if (result != -1) LogProgramOutput(context, utility, result, options.output_file);
  if (FileSize(context.log.file_name()) != log_size) {
    context.log.WriteLog(log_char::kPlain, "Returning from the external utility");
  }
  context.log.Debug("Returned an errorlevel " + std::to_string(result));
  DeleteSemaphore(context.log, s1 + manager_semaphore::kShell);
  CreateSemaphore(context.log, s1 + manager_semaphore::kAlive);
  // Reached with a pause only for a detached child, since the launcher has already prompted for
  // one that owned the terminal. It must come before the screen is restored.
  if (pause && !pause_on_terminal) PauseForKey(context);
  RestoreScreenAfterChild(context, child_screen);
  // With this swap method the results 2, 3 and 8 are reported as DOS start errors. They are passed
  // on as the errorlevel all the same, because that was set above for everything but -1.
  bool no_swapping = context.config().Get(cfg::kSwapMethod) == kSwapMethodNone;
  if (no_swapping && (result == 2 || result == 3 || result == 8)) {
    ReportStartFailure(context, program, result);
  } else if (result == -1) {
    ReportSpawnFailure(context, program);
  }
  // Passed up instead of acted on here, so that RunExternalProgram can remove the semaphores and
  // go back to its directory before it ends the manager.
  return log_open;
}

// The record's program file with its macros expanded and trimmed, at full length and
// in the case written (tossers open what they get); no value when there is none to
// run. The "?" form ends the manager.
std::optional<std::string> ProgramFileToRun(ManagerContext& context,
                                            const ExternalProgram& program) {
  std::string file = program.Get(program_field::kProgramFile);
  if (!program.HasProgramFile()) {
    ReportError(context, "Unable to execute: Program not defined");
    WaitingLine(context);
    return std::nullopt;
  }
  file = Trim(ExpandEnvironment(file));
  if (IsErrorlevelProgram(file)) {
    std::string digits = file.substr(1);
    // The literal is split after \xC0 because the E that follows is a hex digit and would be read
    // as part of the escape.
    context.log.WriteStatus(log_char::kPlain,
                            "\xC0"
                            "Exiting with errorlevel " +
                                digits);
    int number = std::stoi(digits);
    // The exit code is cut to one byte while the message keeps the full number: 300 leaves with
    // errorlevel 44 and the text says 300.
    ExitProgram(context, number & 0xFF, "> Exiting with errorlevel " + std::to_string(number));
    return std::nullopt;
  }
  return file;
}

// The semaphores the record asks for, the freeze wait among them; no value (and none
// of them left behind) when the freeze wait was cancelled.
std::optional<RunSemaphores> CreateRunSemaphores(ManagerContext& context,
                                                 const ExternalProgram& program) {
  RunSemaphores created;
  std::string s1 = context.Semaphore1();
  if (program.Get(program_field::kDisableRescan)) {
    context.log.WriteLog(log_char::kBrief, "Rescan disabled, creating semaphore: '" +
                                               HostPath(s1 + manager_semaphore::kNoRescan) + "'");
    created.no_scan = Create(context, s1 + manager_semaphore::kNoRescan);
  }
  if (program.Get(program_field::kFreezeZenoPost)) {
    context.log.WriteLog(log_char::kBrief, "All tasks should be sleeping, creating semaphore: '" +
                                               HostPath(s1 + manager_semaphore::kFreezeMailers) +
                                               "'");
    created.sleep = Create(context, s1 + manager_semaphore::kFreezeMailers);
    if (!WaitForFreeze(context)) {
      // A cancelled wait deletes without the Untouched test and asks for no rescan, since no
      // program has run. The custom semaphore needs no undoing, as it is created after the wait.
      for (auto* semaphore : {&created.no_scan, &created.sleep}) {
        if (*semaphore) DeleteSemaphore(context.log, (*semaphore)->name);
      }
      return std::nullopt;
    }
  }
  // Trimmed first, so a field of blanks counts as no semaphore instead of creating a file named by
  // the Semaphore1 prefix alone.
  std::string custom = Trim(program.Get(program_field::kCreateSemaphore));
  if (!custom.empty()) created.custom = Create(context, s1 + custom);
  return created;
}

// Runs the program, in its own directory when change_dir is set. No value when that
// directory cannot be entered (reported); else whether the log could be opened again.
std::optional<bool> RunInDirectory(ManagerContext& context, bool change_dir,
                                   const std::string& file, const ResolvedProgram& run, bool pause,
                                   std::optional<int>& errorlevel) {
  // A bare program name gives an empty directory, and the run then stays in the current one even
  // with change_dir set.
  std::string directory = ProgramDirectory(file);
  if (change_dir && !directory.empty() && !ChangeDirectory(directory)) {
    ReportError(context,
                "Unable to locate the destination directory: '" + HostPath(directory) + "'");
    WaitingLine(context);
    return std::nullopt;
  }
  return RunChild(context, file, run.program, run.arguments, pause, errorlevel);
}

}  // namespace

bool IsBatchFile(std::string_view program) {
  std::string upper = UpperAscii(program);
  for (const char* ext : {".BAT", ".BTM", ".CMD"}) {
    // Looks for the extension anywhere in the name, in either case, so "toss.bat" and "TOSS.BAT
    // /Q" both count as batch files.
    if (upper.find(ext) != std::string::npos) return true;
  }
  return false;
}

std::optional<ResolvedProgram> ResolveProgram(ManagerContext& context,
                                              const ProgramLookup& lookup) {
  const std::string& path = lookup.program;  // as written: it reaches the host so
  std::string found;
  if (!ProgramExists(path, &found)) {
    ReportError(context, "Unable to execute '" + HostPath(path) + "': File not found");
    return std::nullopt;
  }
  // The lookup may succeed without giving a path, and then the name is used as written.
  ResolvedProgram resolved{found.empty() ? path : found, lookup.arguments};
  if (!IsBatchFile(resolved.program)) return resolved;
  std::string batch = lookup.batch_name.value_or(resolved.program);
  // With batch name "TOSS.BAT IN" and arguments "/Q" this gives "/C TOSS.BAT IN /Q". Without
  // arguments no trailing blank is added.
  resolved.arguments = "/C " + batch + (lookup.arguments.empty() ? "" : " " + lookup.arguments);
  resolved.program = GetEnv("COMSPEC");
  if (resolved.program.empty() && lookup.command_com_fallback) {
    context.log.WriteLog(log_char::kError,
                         "Environment variable 'COMSPEC' not defined; searching for "
                         "'COMMAND.COM'");
    // The search writes its find straight into resolved.program, replacing the empty COMSPEC
    // value. The arguments are already in the /C form that COMMAND.COM takes.
    if (!ProgramExists("COMMAND.COM", &resolved.program)) {
      ReportError(context, "Unable to execute 'COMMAND.COM': File not found");
      return std::nullopt;
    }
  }
  return resolved;
}

void ReportStartFailure(ManagerContext& context, const std::string& program, int dos_error) {
  // Each reason starts with the quote that closes the program name in the message. Other codes
  // leave it null and nothing is reported.
  const char* reason = dos_error == 2   ? "': File not found"
                       : dos_error == 3 ? "': Path not found"
                       : dos_error == 8 ? "': Insufficient memory"
                                        : nullptr;
  if (reason != nullptr) ReportError(context, "Unable to execute '" + HostPath(program) + reason);
}

void ReportSpawnFailure(ManagerContext& context, const std::string& program) {
  const Launcher& launcher = context.launcher;
  if (launcher.swap_spawn_file().empty()) {
    ReportStartFailure(context, program, launcher.swap_spawn_error());
    return;
  }
  ReportError(context, "Unable to open '" + launcher.swap_spawn_file() +
                           "': " + DosErrorText(launcher.swap_spawn_error()));
}

std::string ProgramDirectory(const std::string& program) {
  std::string dir = SplitPath(program).dir;
  // "C:\TOSS\" becomes "C:\TOSS". "C:\" keeps its separator because "C:" alone means the current
  // directory of that drive, and a lone "\" is kept by the length test.
  if (dir.size() > 1 && IsSeparator(dir.back()) && dir[dir.size() - 2] != ':') dir.pop_back();
  return dir;
}

bool ChangeDirectory(const std::string& dir) { return ChangeToHostDirectory(HostPath(dir)); }

void ReturnToDirectory(ManagerContext& context, SavedDirectory& saved) {
  if (!saved.Restore()) {
    ReportError(context, "Unable to locate the destination directory: '" + saved.path() + "'");
  }
}

ChildScreen ClearScreenForChild(ManagerContext& context) {
  Screen& screen = context.screen;
  // The cursor is read before the screen is cleared, so RestoreScreenAfterChild can put it back
  // where the manager had it.
  ChildScreen child{context.config().Get(cfg::kOutputVisible) != 0, GetCursor(screen)};
  if (child.visible) {
    // The save uses the same slot, 1, that RestoreScreenAfterChild reads, so the two calls must
    // stay paired.
    SaveScreen(screen, 1);
    screen.buffer().Clear(0x07);
    SetCursorPosition(screen, 1, 1);
    NormalCursor(screen);
  }
  return child;
}

void RestoreScreenAfterChild(ManagerContext& context, const ChildScreen& child) {
  if (!child.visible) return;
  RestoreScreen(context.screen, 1);
  context.screen.buffer().SetCursor(child.cursor);
}

void ReportProgramNotDefined(ManagerContext& context, const std::string& what) {
  ReportError(context, "Unable to execute the " + what + ": Program not defined");
  WaitingLine(context);
}

std::string FreeSpaceText(int64_t f) {
  // Units step at powers of 1024 and the division drops the rest: 1023 stays "1023 bytes free)",
  // 1024 becomes "1 kB free)" and 1,999,999 becomes "1 mB free)".
  if (f >= 0x40000000) return std::to_string(f / 1024 / 1024 / 1024) + " gB free)";
  if (f >= 0x100000) return std::to_string(f / 1024 / 1024) + " mB free)";
  if (f > 1023) return std::to_string(f / 1024) + " kB free)";
  return std::to_string(f) + " bytes free)";
}

std::optional<int> RunExternalProgram(ManagerContext& context, bool change_dir,
                                      const ExternalProgram& record) {
  ExternalProgram program = record;  // macros expand in the runner's own copy
  std::optional<std::string> file = ProgramFileToRun(context, program);
  if (!file) return std::nullopt;
  SavedDirectory saved_directory;
  // The lookup gets the name up to the first blank, or the whole text when there is none, while
  // the full text goes along as the batch name. The last value allows the COMMAND.COM search.
  ProgramLookup lookup{file->substr(0, file->find(' ')), program.Get(program_field::kSwitches),
                       *file, true};
  std::optional<ResolvedProgram> run = ResolveProgram(context, lookup);
  if (!run || !EnoughDiskSpace(context, program)) return std::nullopt;
  std::optional<RunSemaphores> created = CreateRunSemaphores(context, program);
  if (!created) {
    // The freeze wait also ends on a stop request, so a cancelled wait may mean that the manager
    // has to end.
    EndIfStopRequested(context);
    return std::nullopt;
  }
  bool pause = program.Get(program_field::kPauseExecution);
  std::optional<int> errorlevel;
  std::optional<bool> log_open =
      RunInDirectory(context, change_dir, *file, *run, pause, errorlevel);
  // Comes before the test of log_open because the semaphores exist even when the directory could
  // not be entered. Left behind, they would keep rescans off or the mailer tasks frozen.
  CleanUp(context, *created);
  if (!log_open) return std::nullopt;  // the directory could not be entered
  ReturnToDirectory(context, saved_directory);
  NormalCursor(context.screen);
  if (!*log_open) ExitForUnopenedLog(context);
  EndIfStopRequested(context);  // a stop that came during the run, once all is undone
  return errorlevel;
}

}  // namespace zpm
