// The manager's mark of a run in progress, and what it clears after a run that did
// not end through the orderly exit (a kill, a power cut, a run-time error).
//
// ZPMGR.RUN in the manager directory exists and stays locked while a manager runs;
// only the orderly exit removes it. Found at the next start, it (or a semaphore the
// manager creates only for the length of a run) says that the last run ended
// uncleanly; its lock says that another manager still runs there.
#pragma once

#include <string_view>

#include "foundation/run/manager_semaphores.h"
#include "manager/context/manager_context.h"

namespace zpm {

inline constexpr std::string_view kRunMarkerName = "ZPMGR.RUN";

// The semaphores in Semaphore 1 that only the manager creates, and only for a while:
// a run that ended without the orderly exit may have left them.
inline constexpr std::string_view kRunTimeSemaphores[] = {
    manager_semaphore::kShell, manager_semaphore::kAsleep, manager_semaphore::kNoRescan,
    manager_semaphore::kFreezeMailers};

// Takes ZPMGR.RUN for this run (kept in state.run_marker) after the log has been
// opened, and clears what an unclean end of the last run left, with one log line.
// False when another manager holds the marker; the exit message then says so.
bool BeginRun(ManagerContext& context);

// The orderly exit's part: removes ZPMGR.RUN.
void EndRun(ManagerContext& context);

}  // namespace zpm
