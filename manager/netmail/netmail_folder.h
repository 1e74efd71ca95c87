// The netmail folder scan: are there stored messages for this system or its users?
// The result drives the "Mail" indicator of the main screen, the event scheduler's
// check and the rules that ask for waiting netmail.
#pragma once

#include <string>
#include <string_view>

#include "manager/context/manager_context.h"

namespace zpm {

struct NetmailScan {
  bool scanned = false;  // false when the scan was not due or rescans are disabled
  bool mail = false;     // at least one message counts
};

// Scans the "Netmail" directory. With announce set (the main loop) the scan runs
// only when ZPRESCAN.NOW is newer than at the end of the last scan, is shown as
// "Processing NetMail folder" and every message that counts is reported; without it
// the scan always runs, silently. The patterns are names ("*" for any) of the
// recipient and the sender that a rule asks for. Nothing is scanned while
// ZPNOSCAN.NOW exists.
NetmailScan RunNetmailScan(ManagerContext& context, bool announce, std::string_view to_pattern,
                           std::string_view from_pattern);
bool ScanNetmailFolder(ManagerContext& context, bool announce, std::string_view to_pattern,
                       std::string_view from_pattern);

// The main loop's scan (announce set, any recipient and sender) as mail waiting: a
// scan that was not due leaves the indicator as it was.
bool ProcessNetmailFolder(ManagerContext& context);

// The "Netmail" directory, ending in "\".
std::string NetmailDirectory(const ManagerContext& context);

}  // namespace zpm
