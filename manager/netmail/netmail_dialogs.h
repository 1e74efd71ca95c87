// The forced poll (Alt-F) and file request (Alt-G) of the main screen: the address
// dialog that checks the node against the nodelist, the request's file lines, and
// the wiring of the netmail work into the main loop and the task monitor.
#pragma once

#include <optional>
#include <string_view>

#include "manager/context/manager_context.h"
#include "manager/netmail/message_writer.h"

namespace zpm {

enum class AddressDialogKind { kRequestFiles = 0, kForcedPoll = 1 };

// Asks for an address until one is found in the nodelist; no value after Esc or
// when the field times out (the window is then closed). On success the dialog's
// window stays open for the caller to use and close.
std::optional<NodeRecord> AskNodeAddress(ManagerContext& context, AddressDialogKind kind);

// The interactive file request: up to three file specifications, one message each.
void WriteFileRequest(ManagerContext& context);

// A forced poll. With an empty address the dialog asks for the node (behind the
// "Forced poll" protection); otherwise the address is used as given, without a
// dialog and without a nodelist check, and nothing happens when it has no zone.
void WritePollMessage(ManagerContext& context, std::string_view address);

// Connects the netmail scan, Alt-F, Alt-G and the monitor's forced polls.
void ConnectNetmail(ManagerContext& context);

}  // namespace zpm
