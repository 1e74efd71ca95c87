#include "manager/context/last_run.h"

#include <string>
#include <vector>

#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "manager/context/startup_hints.h"
#include "platform/base/environment.h"
#include "platform/files/dos_file.h"

namespace zpm {
namespace {

// Set by start-zpmgr when it starts the manager again: why the last run ended and
// what it did about it.
constexpr std::string_view kRestartVariable = "ZPM_RESTART";
constexpr size_t kRestartTextLimit = 160;

std::string MarkerName(const ManagerContext& context) {
  return context.state.dirs.manager + std::string(kRunMarkerName);
}

// The text is another program's: one line of printable characters in the log.
void NoteRestart(ManagerContext& context) {
  std::string text = GetEnv(kRestartVariable);
  if (text.empty()) return;
  SetEnv(kRestartVariable, "");  // not handed on to the programs the manager runs
  std::string line;
  for (char c : text) {
    if (c >= ' ' && c <= '~' && line.size() < kRestartTextLimit) line += c;
  }
  context.log.WriteLog(log_char::kFatal, "Started again by start-zpmgr: " + line);
}

// The run-time semaphores found, removed; a mailer task must not wait for a
// utility or a sleep that ended with the run. A rescan that was held back for a
// utility is asked for now, as the runner would have done after it.
std::vector<std::string> ClearRunTimeSemaphores(ManagerContext& context) {
  std::string semaphore1 = context.Semaphore1();
  std::vector<std::string> cleared;
  for (std::string_view name : kRunTimeSemaphores) {
    std::string path = semaphore1 + std::string(name);
    if (!SemaphoreExists(path)) continue;
    DeleteSemaphore(context.log, path);
    cleared.emplace_back(name);
  }
  for (const std::string& name : cleared) {
    if (name == manager_semaphore::kNoRescan) {
      CreateSemaphore(context.log, semaphore1 + manager_semaphore::kRescan);
    }
  }
  return cleared;
}

// ZPALIVE.MGR comes first, so that a mailer task that saw the last run in a utility
// sees this one alive, never neither.
void ClearAfterUncleanEnd(ManagerContext& context, bool marker_left) {
  std::string alive = context.Semaphore1() + manager_semaphore::kAlive;
  bool alive_left = SemaphoreExists(alive);
  CreateSemaphore(context.log, alive);
  std::vector<std::string> cleared = ClearRunTimeSemaphores(context);
  if (!marker_left && !alive_left && cleared.empty()) return;
  std::string text = "Last run did not end cleanly";
  for (size_t i = 0; i < cleared.size(); ++i) text += (i == 0 ? "; removed " : ", ") + cleared[i];
  context.log.WriteLog(log_char::kFatal, text);
}

}  // namespace

bool BeginRun(ManagerContext& context) {
  std::string marker = MarkerName(context);
  bool marker_left = SemaphoreExists(marker);
  int error = 0;
  context.state.run_marker = DosFile::OpenOrCreate(marker, Share::kExclusive, &error);
  if (error == dos_error::kSharingViolation) {
    context.state.exit_message = "Unable to open '" + marker + "': " + DosErrorText(error);
    context.state.exit_hint = HeldFileHint(marker);
    context.log.WriteLog(log_char::kFatal, context.state.exit_message);
    return false;
  }
  NoteRestart(context);
  ClearAfterUncleanEnd(context, marker_left);
  return true;
}

void EndRun(ManagerContext& context) {
  DeleteSemaphore(context.log, MarkerName(context));
  context.state.run_marker.Close();
}

}  // namespace zpm
