/*
 * Takes the manager down in a fixed order: the screen and semaphores first, then the data file and
 * the BBS line, and last the run marker, the log and the program itself. The steps before CloseLog
 * may write to the log, so it has to stay open until they are done.
 */
#include "manager/context/exit_program.h"

#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "foundation/text/macros.h"
#include "manager/context/last_run.h"
#include "manager/context/waits.h"
#include "manager/state/manager_data_file.h"

namespace zpm {
namespace {

constexpr int kZpmgrOnlineSlot = 10;
constexpr int kUserBreakErrorlevel = 10;
constexpr int kLogErrorlevel = 1;

// Polls and requests that waited for a busy node get one last try; what is still
// waiting then is named in the log, so that the sysop can ask again.
void ReportUnwrittenOutbound(ManagerContext& context) {
  // Must come before the loop, which reports what the retry left in the waiting list.
  CallHook(context.hooks.retry_outbound);
  for (const OutboundWork& work : context.state.loop.outbound_waiting) {
    std::string what = work.request_lines.empty() ? "Forced poll" : "File request";
    context.log.WriteLog(log_char::kError, what + " for " + AddressText(work.address) +
                                               " not written: the node stayed busy");
  }
}

}  // namespace

void ExitProgram(ManagerContext& context, int errorlevel, const std::string& message) {
  ManagerState& state = context.state;
  state.exit_message = message;
  WakeScreen(context);
  int own_line = context.config().Get(cfg::kInstlToTheBbs);
  std::string online = state.config.primary_semaphores[kZpmgrOnlineSlot];
  // The name may hold a node macro, filled in with the own line; an empty slot means there is
  // nothing to delete.
  if (!online.empty()) DeleteSemaphore(context.log, ExpandNode(online, own_line));
  DeleteSemaphore(context.log, context.Semaphore1() + manager_semaphore::kAlive);
  WriteManagerData(state.dirs.manager + "ZPM_DATA.$$$", state.data);
  if (own_line != 0) CallHook(context.hooks.clear_line_entry, own_line);
  ReportUnwrittenOutbound(context);
  // A break is known by its text alone, so callers must pass kUserBreakMessage unchanged; the
  // errorlevel they gave is replaced by 10.
  if (message == kUserBreakMessage) {
    context.log.WriteLog(log_char::kFatal, "User break, exiting");
    context.clock.Sleep(500);
    errorlevel = kUserBreakErrorlevel;
  }
  // Left until now so that a run that dies in an earlier step still leaves its marker for the next
  // start to find.
  EndRun(context);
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
