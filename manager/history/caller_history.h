// Ctrl-L: the BBS's log of human callers (RemoteAccess LASTCALL.BBS, Concord
// LASTCALL.DAT) as a scrolling list, with each caller's user record and the deletion
// of the log.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/records/field_record.h"
#include "manager/context/manager_context.h"

namespace zpm {

// One call as the list shows it.
struct CallerEntry {
  std::string login;  // "HH:MM" as RemoteAccess stores it, " H:MM" from Concord's seconds
  std::string logout;
  int line = 0;
  std::string name;
  std::string location;
  std::optional<int32_t> calls;  // RemoteAccess only
};

CallerEntry RemoteAccessCallerEntry(const FieldRecord& record);
CallerEntry ConcordCallerEntry(const FieldRecord& record);

// The callers' log of the configured BBS in the BBS directory: every whole record,
// oldest first; no value when the BBS keeps none or the file cannot be opened.
std::optional<std::vector<CallerEntry>> ReadCallerLog(const ManagerContext& context);

// The viewer: asks for the manager password when Utilities is protected; closes on
// F10, Esc, or after 30 seconds without a key.
void ShowCallerHistory(ManagerContext& context);

// Sets hooks.caller_activity (Ctrl-L and the Utilities menu).
void ConnectCallerHistory(ManagerContext& context);

}  // namespace zpm
