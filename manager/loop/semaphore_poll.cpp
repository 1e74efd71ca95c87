/*
 * Turns files that appear, change or vanish in the watched places into work for the manager. Poll
 * makes one round, in an order where later checks can pick up what earlier ones caused. Stamps
 * remembered in the loop state tell a new change from one already handled, while the processor and
 * exit semaphores are deleted when taken. A sleep semaphore holds up the round until it is gone,
 * and an exit semaphore ends the program. The suppression flags are not read by Poll; the main
 * loop refreshes them just before it.
 */
#include "manager/loop/semaphore_poll.h"

#include <array>

#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "foundation/run/timers.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "manager/context/exit_program.h"
#include "manager/loop/main_loop.h"
#include "manager/screen/status_screen.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {
namespace {

void WriteWaitingLine(ManagerContext& context) {
  context.log.WriteStatus(log_char::kPlain, kWaitingLine);
}

// The rescan work that a changed ZPRESCAN.NOW or ZPRESCAN.MGR starts.
void CheckRescanStamp(ManagerContext& context, const std::string& name) {
  std::string semaphore1 = context.Semaphore1();
  // With the no-rescan semaphore present the stamp is not recorded, so a change made meanwhile is
  // still acted on once that semaphore is gone.
  if (!SemaphoreExists(name) || SemaphoreExists(semaphore1 + manager_semaphore::kNoRescan)) return;
  int64_t stamp = FileStampNs(name);
  LoopState& loop = context.state.loop;
  // Any difference counts, so a file replaced by one with an older time starts a rescan too.
  if (stamp == loop.rescan_stamp) return;
  if (context.hooks.process_netmail) loop.mail_waiting = context.hooks.process_netmail();
  // Stores the stamp read before the netmail hook ran; a file touched during that work differs
  // again at a later check and is not lost.
  loop.rescan_stamp = stamp;
  CallHook(context.hooks.rules_rescan_pass);
  WriteWaitingLine(context);
  // Makes the chime due at once, so waiting mail is announced without sitting out the rest of the
  // chime's interval.
  SetTimer(loop.chime_timer, context.clock, 0);
}

void CheckRescanStamps(ManagerContext& context) {
  CheckRescanStamp(context, context.Semaphore1() + manager_semaphore::kRescan);
  CheckRescanStamp(context, context.Semaphore1() + manager_semaphore::kRescanRequest);
}

void CheckRoute(ManagerContext& context) {
  int64_t stamp = FileStampNs(context.state.dirs.mailer + "ROUTE.ZP");
  LoopState& loop = context.state.loop;
  if (stamp == loop.route_stamp) return;
  context.log.WriteStatus(log_char::kPlain, "Timestamp of 'ROUTE.ZP' has changed, rescan forced");
  // The second CheckRescanStamps in Poll looks for this file, so the manager's own rescan need not
  // wait for the next round.
  CreateSemaphore(context.log, context.Semaphore1() + manager_semaphore::kRescan);
  // Without this the same change would force a rescan at each poll.
  loop.route_stamp = stamp;
  WriteWaitingLine(context);
}

void ReportFound(ManagerContext& context, const std::string& found) {
  context.log.WriteStatus(log_char::kSemaphore, "Semaphore '" + HostPath(found) + "' found");
}

// The primary and then the secondary form of configured semaphore k.
std::array<std::string, 2> SemaphoreForms(ManagerContext& context, int k) {
  return {context.state.config.primary_semaphores[k], context.state.config.secondary_semaphores[k]};
}

// Force toss, Force .TIC and Toss mail: reported, removed, handed on. Removed first,
// so that one made again while the processor runs asks for another run.
void CheckProcessorSemaphore(ManagerContext& context, int k, InboundTrigger trigger) {
  for (const std::string& name : SemaphoreForms(context, k)) {
    if (name.empty() || !SemaphoreExists(name)) continue;
    // Must come before the deletion, while there is still a file to match.
    ReportFound(context, FirstMatch(name));
    DeleteSemaphore(context.log, name);
    CallHook(context.hooks.inbound, trigger, name);
  }
}

// Received and the message-base semaphores: the inbound processing deals with them.
void CheckHandedOnSemaphore(ManagerContext& context, int k, InboundTrigger trigger) {
  for (const std::string& name : SemaphoreForms(context, k)) {
    if (name.empty() || !SemaphoreExists(name)) continue;
    // The file is left in place, so the hook is called again at each poll for as long as it
    // exists.
    CallHook(context.hooks.inbound, trigger, name);
  }
}

// Slots of the configuration's semaphore table.
namespace semaphore_slot {
// These are positions in the primary and secondary semaphore lists, so they follow the
// configuration's layout and cannot be renumbered here.
constexpr int kForceToss = 1;
constexpr int kForceTic = 2;
constexpr int kTossMail = 3;
constexpr int kScanMsgbase = 4;
constexpr int kNewEchomail = 6;
constexpr int kNewNetmail = 7;
constexpr int kReceived = 9;
constexpr int kEchomailJam = 11;
constexpr int kNetmailJam = 12;
}  // namespace semaphore_slot

void CheckConfiguredSemaphores(ManagerContext& context) {
  using namespace semaphore_slot;
  CheckProcessorSemaphore(context, kForceToss, InboundTrigger::kForceToss);
  CheckProcessorSemaphore(context, kForceTic, InboundTrigger::kForceTic);
  CheckHandedOnSemaphore(context, kReceived, InboundTrigger::kReceived);
  CheckProcessorSemaphore(context, kTossMail, InboundTrigger::kTossMail);
  // The five slots share one trigger, so only the name passed along tells the hook which of them
  // was found.
  for (int k : {kNewEchomail, kNewNetmail, kEchomailJam, kNetmailJam, kScanMsgbase}) {
    CheckHandedOnSemaphore(context, k, InboundTrigger::kMessageBase);
  }
}

bool IsDecimal(std::string_view text) {
  // An empty text must fail here, because std::stoi throws when there are no digits.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// ZPMGRXIT.n in one directory: ends the program with errorlevel n.
void CheckExitSemaphore(ManagerContext& context, const std::string& directory) {
  if (directory.empty() || !SemaphoreExists(directory + manager_semaphore::kExitPrefix + "???")) {
    return;
  }
  for (const FoundFile& file :
       FindFiles(directory + manager_semaphore::kExitPrefix + "*", attr::kArchive)) {
    std::string extension = UpperAscii(SplitPath(file.name).ext);
    if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
    // Nine digits reach at most 999999999, which fits a 32-bit int, so std::stoi cannot overflow.
    // Files with another kind of extension are passed over, not removed.
    if (!IsDecimal(extension) || extension.size() > 9) continue;
    int errorlevel = std::stoi(extension);
    context.log.WriteStatus(log_char::kSemaphore,
                            "Semaphore '" + HostPath(directory + file.name) + "' found");
    context.log.WriteStatus(log_char::kPlain, "Removing semaphore");
    // Removed before the exit; left behind, it would end the next run as well.
    DeleteSemaphore(context.log, directory + file.name);
    std::string text = "ZPMGRXIT; errorlevel=" + std::to_string(errorlevel) + "; exiting";
    context.log.WriteStatus(log_char::kPlain, text);
    context.clock.Sleep(500);
    // The log shows the full number but the exit code is cut to one byte: ZPMGRXIT.300 logs
    // errorlevel=300 and ends with 300 % 256 = 44.
    ExitProgram(context, errorlevel % 256, text);
    return;
  }
}

}  // namespace

// Works each flag out anew from whether its file exists, so deleting the file switches the work on
// again at the next refresh.
void UpdateSuppressionFlags(ManagerContext& context) {
  std::string s1 = context.Semaphore1();
  LoopState& loop = context.state.loop;
  loop.scan_enabled = !SemaphoreExists(s1 + manager_semaphore::kNoScan);
  loop.toss_enabled = !SemaphoreExists(s1 + manager_semaphore::kNoMail);
  loop.files_enabled = !SemaphoreExists(s1 + manager_semaphore::kNoFiles);
  loop.nodelist_enabled = !SemaphoreExists(s1 + manager_semaphore::kNoNodelist);
}

// Looks for a fax file newer than the remembered fax stamp and stops at the first one, as a single
// hit settles the flag. The flag is only ever set here, never cleared. An empty inbound directory
// switches the check off, and empty file specs are skipped.
void CheckFax(ManagerContext& context) {
  std::string inbound = context.config().Get(cfg::kFaxInbound);
  if (inbound.empty()) return;
  for (int k = 0; k < 10; ++k) {
    std::string spec = context.config().Get(cfg::FaxFileSpec(k));
    if (spec.empty()) continue;
    std::string name = inbound + spec;
    if (SemaphoreExists(name) && FileStamp(name) > context.state.data.fax_stamp) {
      context.state.loop.fax_waiting = true;
      return;
    }
  }
}

void Poll(ManagerContext& context) {
  CheckRescanStamps(context);
  CallHook(context.hooks.retry_outbound);
  CheckFax(context);
  // Shows a newly found fax before the rules pass, which may take a while.
  DrawIndicators(context);
  CallHook(context.hooks.rules_regular_pass);
  CheckRoute(context);
  CheckConfiguredSemaphores(context);
  for (const std::string& dir : {context.Semaphore1(), context.Semaphore2()}) {
    if (!dir.empty() && SemaphoreExists(dir + manager_semaphore::kSleep)) {
      SleepWhileSemaphore(context, dir + manager_semaphore::kSleep);
    }
  }
  // Comes after the sleep, so an exit semaphore set while the manager slept is acted on as soon as
  // it wakes.
  CheckExitSemaphore(context, context.Semaphore1());
  CheckExitSemaphore(context, context.Semaphore2());
  // Looks again because the route check, the hooks or a sleep may have brought a new rescan
  // request since the start of the round.
  CheckRescanStamps(context);
  DrawIndicators(context);
}

// Stands still until the sleep semaphore goes, showing a notice on the bottom line and an asleep
// semaphore for other programs. The asleep file is made before the log closes and deleted after it
// reopens, since both calls are given the log.
void SleepWhileSemaphore(ManagerContext& context, const std::string& sleep_semaphore) {
  std::string asleep = context.Semaphore1() + manager_semaphore::kAsleep;
  CreateSemaphore(context.log, asleep);
  Screen& screen = context.screen;
  int bottom = screen.rows();
  std::string text = "                    Asleep, waiting for semaphore to clear...";
  WriteAt(screen, 1, bottom, screen.palette()[slot::kWindowFrames], PadRight(text, 80));
  context.log.CloseLog();

  // Other keys are read and ignored; a stop request ends the sleep as Alt-Q does.
  bool user_break = WaitWhile(
                        context, [&] { return SemaphoreExists(sleep_semaphore); },
                        [](KeyEvent key) {
                          return key.character == 0 && key.scan == scan::kAltQ;
                        }) != WaitEnd::kConditionGone;

  // The result is kept, not acted on at once, so that the bottom line and the asleep file are
  // cleared before either exit below.
  bool log_open = context.log.ReopenLog();
  WriteAt(screen, 1, bottom, 0x07, std::string(screen.columns(), ' '));
  DeleteSemaphore(context.log, asleep);
  if (!log_open) ExitForUnopenedLog(context);
  if (user_break) ExitProgram(context, 0, kUserBreakMessage);
}

void RescanAllTasks(ManagerContext& context) {
  context.log.WriteStatus(log_char::kBrief, "Rescan forced an all tasks");
  WriteWaitingLine(context);
  // The remembered stamp is left alone, so this manager's next poll sees the new file and rescans
  // as well.
  CreateSemaphore(context.log, context.Semaphore1() + manager_semaphore::kRescan);
}

void RememberRescanStamp(ManagerContext& context) {
  // Takes the file's present stamp as already handled, so only a later change starts the rescan
  // work.
  context.state.loop.rescan_stamp = FileStampNs(context.Semaphore1() + manager_semaphore::kRescan);
}

void RememberRouteStamp(ManagerContext& context) {
  // Does the same for the route file, so that CheckRoute reacts to changes from now on and not to
  // the file as it stands.
  context.state.loop.route_stamp = FileStampNs(context.state.dirs.mailer + "ROUTE.ZP");
}

}  // namespace zpm
