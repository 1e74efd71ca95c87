// On-line messages to the callers on the BBS lines, in the BBS's own drop format:
// appended to NODE<n>.RA in Semaphore 1 (RemoteAccess) or TOLINE.<n> in the node
// information directory (Concord). The target file is only ever appended to.
#pragma once

#include <string_view>

#include "manager/context/manager_context.h"

namespace zpm {

// text empty: the interactive send (Ctrl-O), node unused. text naming an existing
// file: the file's lines go to node. Any other text goes to node as it is.
void SendOnlineMessage(ManagerContext& context, int node, std::string_view text);

// Sends text as it is, never as a file name: for texts built from what callers
// typed (announcements of logins and logouts).
void SendOnlineText(ManagerContext& context, int node, std::string_view text);

}  // namespace zpm
