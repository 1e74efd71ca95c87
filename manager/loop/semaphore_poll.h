// The semaphore poll of every 2 seconds, the sleep wait, and the rescan request.
#pragma once

#include "manager/context/manager_context.h"
#include "manager/context/waits.h"

namespace zpm {

// One poll, in its fixed order: rescan stamps, fax, rules, ROUTE.ZP, the configured
// semaphores, ZPSLEEP.MGR, ZPMGRXIT.n, the rescan stamps again.
void Poll(ManagerContext& context);

// Sets the four enabled flags from ZPNOSCAN.MGR, ZPNOMAIL.MGR, ZPNOFILE.MGR and
// ZPNOLIST.MGR.
void UpdateSuppressionFlags(ManagerContext& context);

// Sets fax waiting when a fax file newer than the fax stamp exists.
void CheckFax(ManagerContext& context);

// Sleeps while the given ZPSLEEP.MGR exists; Alt-Q ends the program.
void SleepWhileSemaphore(ManagerContext& context, const std::string& sleep_semaphore);

// Alt-F7: asks every mailer task to rescan its outbound.
void RescanAllTasks(ManagerContext& context);

// Remembers the current stamps of ZPRESCAN.NOW and ROUTE.ZP (startup).
void RememberRescanStamp(ManagerContext& context);
void RememberRouteStamp(ManagerContext& context);

}  // namespace zpm
