/*
 * Ends the task manager in a fixed order: it wakes the screen, deletes its semaphores, saves its
 * data and closes the log before passing the errorlevel to context.end. ExitForUnopenedLog takes
 * the same path with a message that names the log file.
 */
#include "manager/startup/exit_program.h"

#include "foundation/macros.h"
#include "foundation/semaphores.h"
#include "manager/waits.h"
#include "manager/startup/manager_data_file.h"

namespace zpm {
namespace {

constexpr int kZpmgrOnlineSlot = 10;
constexpr int kUserBreakErrorlevel = 10;
constexpr int kLogErrorlevel = 1;

}  // namespace

void ExitProgram(ManagerContext& context, int errorlevel, const std::string& message) {
  ManagerState& state = context.state;
  state.exit_message = message;
  WakeScreen(context);
  int own_line = context.config().Get(cfg::kInstlToTheBbs);
  std::string online = state.config.primary_semaphores[kZpmgrOnlineSlot];
  if (!online.empty()) DeleteSemaphore(context.log, ExpandNode(online, own_line));
  DeleteSemaphore(context.log, context.Semaphore1() + "ZPALIVE.MGR");
  WriteManagerData(state.dirs.manager + "ZPM_DATA.$$$", state.data);
  if (own_line != 0) CallHook(context.hooks.clear_line_entry, own_line);
  // A user break is recognised by its message text, and its errorlevel replaces the caller's. This
  // has to come before CloseLog, as it still writes a line.
  if (message == kUserBreakMessage) {
    context.log.WriteLog(log_char::kFatal, "User break, exiting");
    context.clock.Sleep(500);
    errorlevel = kUserBreakErrorlevel;
  }
  context.log.CloseLog();
  context.end.End(errorlevel);
}

std::string UnopenedLogMessage(const Log& log) {
  return "Unable to create '" + log.file_name() + "': Access denied";
}

void ExitForUnopenedLog(ManagerContext& context) {
  ExitProgram(context, kLogErrorlevel, UnopenedLogMessage(context.log));
}

}  // namespace zpm
