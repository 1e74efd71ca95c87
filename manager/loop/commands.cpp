/*
 * Carries out one main-screen command at a time: the protection check comes first, then the
 * command runs a configured external program, starts the setup program or the DOS shell, opens a
 * menu, or calls a hook that another module has connected. Setup and the shell share one pattern:
 * save the screen, close the log, run the child, then reopen the log, restore the screen and
 * reload the configuration. That order matters, since the reload may write to the log and redraw
 * the screen. The fax viewer is followed by a new look at the fax directory, which updates the
 * waiting flag and the indicators.
 */
#include "manager/loop/commands.h"
#include "foundation/run/manager_semaphores.h"
#include "manager/screen/protection.h"

#include <optional>

#include "foundation/config/config_record.h"
#include "foundation/launch/dos_shell.h"
#include "foundation/launch/launcher.h"
#include "foundation/run/semaphores.h"
#include "foundation/ui/password_dialogs.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/windows.h"
#include "manager/bbs/macro_text.h"
#include "manager/context/exit_program.h"
#include "manager/loop/configuration_use.h"
#include "manager/loop/key_bindings.h"
#include "manager/loop/main_loop.h"
#include "manager/loop/menus.h"
#include "manager/loop/semaphore_poll.h"
#include "manager/runner/external_runner.h"
#include "manager/screen/keyboard_lock.h"
#include "manager/screen/status_screen.h"
#include "platform/base/environment.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_status.h"
#include "platform/process/own_program.h"

namespace zpm {
namespace {

// A command without a protection bit passes at once; ProtectionPassed is asked only when
// ProtectionOf names a bit.
bool Authorized(ManagerContext& context, Command command) {
  std::optional<FlagField> bit = ProtectionOf(command);
  return !bit || ProtectionPassed(context, *bit);
}

// The program of an entry that a key asked for; what names the entry when it has none.
void RunAskedFor(ManagerContext& context, const ExternalProgram& program, const char* what) {
  if (!program.HasProgramFile()) {
    ReportProgramNotDefined(context, what);
    return;
  }
  RunExternalProgram(context, true, program);
}

void MailReader(ManagerContext& context) {
  RunAskedFor(context, context.config().Get(cfg::kMailReader), "Mail reader");
}

void NodelistManager(ManagerContext& context) {
  WakeScreen(context);
  RunAskedFor(context, context.config().Get(cfg::kNodeManager), "Node manager");
}

// Clears the waiting flag, then sets it again if a configured file specification has a match newer
// than the remembered stamp. The indicators are drawn either way, so a flag that went out
// disappears from the screen too.
void RecheckFax(ManagerContext& context) {
  LoopState& loop = context.state.loop;
  loop.fax_waiting = false;
  std::string inbound = context.config().Get(cfg::kFaxInbound);
  // An empty fax directory ends the loop before its first pass, leaving the flag cleared.
  for (int k = 0; k < 10 && !inbound.empty(); ++k) {
    std::string spec = context.config().Get(cfg::FaxFileSpec(k));
    if (spec.empty() || !SemaphoreExists(inbound + spec)) continue;
    std::string newest = NewestFile(inbound + spec);
    // Strictly newer: a fax whose stamp equals the remembered one doesn't raise the flag again.
    if (FileStamp(inbound + newest) > context.state.data.fax_stamp) {
      loop.fax_waiting = true;
      context.state.data.fax_stamp = FileStamp(inbound + spec);
      // One new fax is enough for the flag; the remaining specifications are not looked at.
      break;
    }
  }
  DrawIndicators(context);
}

void FaxViewer(ManagerContext& context) {
  ExternalProgram program = context.config().Get(cfg::kFaxViewer);
  if (!program.HasProgramFile()) {
    ReportProgramNotDefined(context, "Fax viewer");
    return;
  }
  std::string switches = program.Get(program_field::kSwitches);
  // The macros count from 1 and the specifications from 0: %FAXFILE1% takes FaxFileSpec(0),
  // %FAXFILE10% takes FaxFileSpec(9). The closing percent sign keeps %FAXFILE1% from matching the
  // start of %FAXFILE10%. Only the first occurrence of each macro is replaced.
  for (int k = 1; k <= 10; ++k) {
    ReplaceFirstIgnoringCase(switches, "%FAXFILE" + std::to_string(k) + "%",
                             context.config().Get(cfg::FaxFileSpec(k - 1)));
  }
  program.Set(program_field::kSwitches, switches);
  RunExternalProgram(context, true, program);
  RecheckFax(context);
}

// The setup program: ZPMSETUP.EXE in the manager directory, else zpmcfg beside this
// program.
std::string SetupProgramPath(ManagerContext& context) {
  std::string name = context.state.dirs.manager + "ZPMSETUP.EXE";
  if (!FindFiles(name, attr::kArchive).empty()) return name;
  std::string beside = OwnProgramDirectory();
  if (beside.empty()) return name;
  for (const char* candidate : {"zpmcfg", "../setup/zpmcfg"}) {
    if (MayExecute(beside + candidate)) return beside + candidate;
  }
  // With no candidate found the ZPMSETUP.EXE path is still returned, so the caller always has a
  // name to spawn.
  return name;
}

void SetupProgram(ManagerContext& context) {
  Screen& screen = context.screen;
  SaveScreen(screen, 2);
  std::string program = SetupProgramPath(context);
  context.log.CloseLog();
  int result = context.launcher.SwapSpawn(program, "");
  // Must precede the reload below, which reports a failed load through the log.
  if (!context.log.ReopenLog()) ExitForUnopenedLog(context);
  // Restored before the reload: when the number of node window lines changed, ReloadConfiguration
  // draws a new status screen, and a later restore would put the old layout back over it.
  RestoreScreen(screen, 2);
  if (result == -1) {
    ReportSpawnFailure(context, context.state.dirs.manager + "ZPMSETUP.EXE");
  }
  // Done even after a failed spawn; a configuration that can't be loaded leaves the running one in
  // place.
  ReloadConfiguration(context);
  NoteOtherEditor(context);
}

// What the manager does around its DOS shell.
class ShellHost : public ManagerShellHost {
 public:
  explicit ShellHost(ManagerContext& context) : context_(context) {}
  bool AuthorizeShell() override { return ProtectionPassed(context_, cfg::kProtectDosShell); }
  void LogLine(std::string_view text) override {
    context_.log.WriteStatus(log_char::kPlain, std::string(text));
  }
  void LeavingForShell() override {
    // The Alive semaphore goes while the log is still open, because DeleteSemaphore is handed the
    // log.
    DeleteSemaphore(context_.log, context_.Semaphore1() + manager_semaphore::kAlive);
    SaveScreen(context_.screen, 2);
    context_.log.CloseLog();
  }
  // Undoes LeavingForShell, with the log first since the semaphore and the reload both use it.
  void BackFromShell(bool announce) override {
    if (!context_.log.ReopenLog()) ExitForUnopenedLog(context_);
    RestoreScreen(context_.screen, 2);
    CreateSemaphore(context_.log, context_.Semaphore1() + manager_semaphore::kAlive);
    ReloadConfiguration(context_);
    if (announce) context_.log.WriteStatus(log_char::kPlain, kWaitingLine);
  }

 private:
  // Not owned; the host lives on the stack of DosShellCommand, for the length of one DosShell
  // call.
  ManagerContext& context_;
};

void DosShellCommand(ManagerContext& context) {
  ShellHost host(context);
  DosShell(true, context.launcher, context.clock, host);
}

}  // namespace

void RunCommand(ManagerContext& context, Command command) {
  if (!Authorized(context, command)) return;
  ManagerHooks& hooks = context.hooks;
  switch (command) {
    case Command::kMailReader: MailReader(context); break;
    case Command::kSetupProgram: SetupProgram(context); break;
    case Command::kNodelistManager: NodelistManager(context); break;
    case Command::kUserKeysHelp: CallHook(hooks.user_keys_help); break;
    case Command::kDosShell: DosShellCommand(context); break;
    case Command::kQuit: ExitProgram(context, 0, kUserBreakMessage); break;
    case Command::kRecentActivity: CallHook(hooks.recent_activity); break;
    case Command::kInboundActivity: CallHook(hooks.inbound_activity); break;
    case Command::kOutboundActivity: CallHook(hooks.outbound_activity); break;
    case Command::kCallerActivity: CallHook(hooks.caller_activity); break;
    case Command::kSendMessage: CallHook(hooks.send_message); break;
    case Command::kLockKeyboard: LockKeyboard(context, ""); break;
    case Command::kRescanAllTasks: RescanAllTasks(context); break;
    case Command::kForcedPoll: CallHook(hooks.forced_poll); break;
    case Command::kRequestFiles: CallHook(hooks.request_files); break;
    case Command::kFaxViewer: FaxViewer(context); break;
    // This hook and the next two lead to the inbound operations in their key form. Scan and search
    // get an empty semaphore name, so they run even where the loop's scan or toss switch is off.
    case Command::kImportNetmail: CallHook(hooks.import_netmail); break;
    case Command::kScanMessageBase: CallHook(hooks.scan_message_base); break;
    case Command::kSearchPackets: CallHook(hooks.search_packets); break;
    case Command::kProgramsMenu: OpenMenu(context, Menu::kPrograms); break;
    case Command::kUtilitiesMenu: OpenMenu(context, Menu::kUtilities); break;
    case Command::kMailMenu: OpenMenu(context, Menu::kMail); break;
    case Command::kNone: break;
  }
}

}  // namespace zpm
