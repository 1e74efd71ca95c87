// The mail history viewers of the main screen: Alt-I shows the inbound sessions and
// Alt-O the outbound ones, as a scrolling list with a detail view, an export as a
// text report with totals, and the removal of the history file.
#pragma once

#include <string>

#include "manager/context/manager_context.h"
#include "manager/history/history_records.h"

namespace zpm {

// Asks for the manager password when Utilities is protected, asks for the task
// (except for the outbound file with the SHH switch), opens the task's history file
// in directory (the mailer directory, ending in "\") and shows it until F10, Esc or
// 30 seconds without a key. The screen is restored afterwards.
void ShowMailHistory(ManagerContext& context, HistoryKind kind, const std::string& directory);

inline void ShowInboundHistory(ManagerContext& context, const std::string& directory) {
  ShowMailHistory(context, HistoryKind::kInbound, directory);
}
inline void ShowOutboundHistory(ManagerContext& context, const std::string& directory) {
  ShowMailHistory(context, HistoryKind::kOutbound, directory);
}

// Sets hooks.inbound_activity and hooks.outbound_activity to the viewers on the
// mailer directory.
void ConnectMailHistory(ManagerContext& context);

}  // namespace zpm
