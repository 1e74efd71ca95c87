// The node-status editor behind "Node status" on the Semaphores screen: one node's
// record of SEMAFORE.MGR (node 0 the default record), its four semaphore names and
// seven status-line templates.
#pragma once

#include "foundation/records/task_status_record.h"
#include "setup/screens/screen_item.h"
#include "setup/session/setup_session.h"
#include "setup/session/window_frame.h"

namespace zpm {

// Asks for the node, edits its record and saves it (after the question) into the home
// directory's SEMAFORE.MGR. parent is the Semaphores screen's frame.
void EditNodeStatus(SetupSession& session, const WindowFrame& parent);

// The editor's table for one node's record.
ScreenDef NodeStatusScreen(SetupSession& session, uint8_t node, const TaskStatusRecord& before);

}  // namespace zpm
