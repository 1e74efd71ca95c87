// The task status monitor: one pass over the watched nodes decides what each is doing
// (from the mailer's and the BBS's semaphores and work files), builds its status line
// from the node's templates, identifies the remote system of a mail session, shows
// and logs changed lines, and runs the rules tied to mail sessions and node status.
#pragma once

#include "manager/context/manager_context.h"

namespace zpm {

// One pass. With announce clear (the startup pass) states and lines are set up, but
// neither session nor login lines are logged and no on-line message is sent.
void MonitorTasks(ManagerContext& context, bool announce);

// Connects the monitor, the BBS lines and the on-line messages to the main loop.
void ConnectMonitor(ManagerContext& context);

}  // namespace zpm
