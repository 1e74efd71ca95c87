// The names of the task manager's own semaphores, each spelled once: the ones that
// tell the mailer tasks and batch files what the manager does, the requests they
// leave for it, and the per-task requests it leaves for the ZenoPost mailer tasks.
// Each is a file name in the Semaphore 1 directory unless its comment says otherwise.
#pragma once

#include <string>

namespace zpm::manager_semaphore {

// What the manager says of itself.
inline constexpr char kAlive[] = "ZPALIVE.MGR";    // running; touched every minute
inline constexpr char kShell[] = "ZPSHELL.MGR";    // an external utility runs
inline constexpr char kAsleep[] = "ZPASLEEP.MGR";  // asleep while a ZPSLEEP.MGR exists

// What the external utility runner asks of the mailer tasks while a utility runs.
inline constexpr char kNoRescan[] = "ZPNOSCAN.NOW";      // rescan changes are ignored
inline constexpr char kFreezeMailers[] = "ZPSLEEP.NOW";  // the mailer tasks freeze

// The outbound changed: the mailer tasks rescan; the manager watches both stamps.
inline constexpr char kRescan[] = "ZPRESCAN.NOW";
inline constexpr char kRescanRequest[] = "ZPRESCAN.MGR";  // left by batch files and users

// Left by users and batch files: what the manager does not do while they exist.
inline constexpr char kNoScan[] = "ZPNOSCAN.MGR";      // no message-base scans
inline constexpr char kNoMail[] = "ZPNOMAIL.MGR";      // no mail tossing
inline constexpr char kNoFiles[] = "ZPNOFILE.MGR";     // no file processing
inline constexpr char kNoNodelist[] = "ZPNOLIST.MGR";  // no nodelist updates
// In Semaphore 1 or Semaphore 2: the manager sleeps while it exists.
inline constexpr char kSleep[] = "ZPSLEEP.MGR";
// In Semaphore 1 or Semaphore 2, followed by an errorlevel: the manager exits with it.
inline constexpr char kExitPrefix[] = "ZPMGRXIT.";

// The ZenoPost mailer task k: it runs; the manager asks it to freeze; it has frozen;
// it is in its terminal mode; the manager asks it to exit with an errorlevel.
inline std::string TaskAlive(int task) { return "ZPALIVE." + std::to_string(task); }
inline std::string TaskFreeze(int task) { return "ZPFREEZE." + std::to_string(task); }
inline std::string TaskFrozen(int task) { return "ZPFROZEN." + std::to_string(task); }
inline std::string TaskInTerminal(int task) { return "ZPINTERM." + std::to_string(task); }
inline std::string TaskExit(int task, const std::string& errorlevel) {
  return "ZPEXIT" + std::to_string(task) + "." + errorlevel;
}

}  // namespace zpm::manager_semaphore
