// Who is on a node's BBS line: the caller test of the task status monitor for
// RemoteAccess 2.0x, Concord and PCBoard 15.x, the caller macros of the status line,
// logins and logouts with their announcements to the other lines, and the small
// queries about a line that the rules and the on-line messages use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "manager/context/manager_context.h"
#include "manager/state/monitor_state.h"

namespace zpm {

// The caller test held (User on-line semaphore, no mailer, a BBS configured): the
// node shows the User on-line template, and its NodeUser is read from the BBS's
// files. Logs the arrival of a caller not yet logged in, and announces a login once
// the caller's name is known.
void ReadNodeUser(ManagerContext& context, NodePass& pass);

// Before a node's line is shown: an unknown caller gets placeholders, and a caller
// without a name shows the Logging in template (with the caller sound, once).
void FinishCallerData(ManagerContext& context, NodePass& pass);

// The node was found inactive: a caller's stay has ended. Logs and announces the
// logout unless the stay was never noticed, and re-arms the three flags.
void EndCallerStay(ManagerContext& context, NodePass& pass);

// A state without a caller: the next caller's arrival, login and sound are pending.
void ArmCallerFlags(NodeMonitor& node);

// The caller macros %NAME%, %LOCATION%, %BPS% and %STATUS%, each at its first
// occurrence, found without regard to case.
std::string ApplyCallerMacros(std::string text, const NodeUser& user, uint8_t bbs_software);

// "unknown", or the last caller's name from the BBS's last-caller file.
std::string LastCallerName(const ManagerContext& context);

// %BPS%: "Local" for 0 (empty with PCBoard), "ISDN 64k" for 64000, else "<n> BPS".
std::string SpeedText(uint16_t speed, uint8_t bbs_software);
// %STATUS%: the text of a status code; 255 gives the record's own text.
std::string StatusTextOf(uint8_t code, std::string_view own_text);
uint8_t ConcordStatusCode(uint8_t concord_status);
uint8_t PcBoardStatusCode(char status);

// A caller is logged in on the line (RemoteAccess: RABUSY.<line> and a named
// USERON.BBS entry; Concord: a named NODES.DAT record).
bool IsBbsNodeBusy(const ManagerContext& context, int line);
// The name of the caller logged in on the line, as IsBbsNodeBusy finds him; empty
// when there is none or the BBS's file cannot be read.
std::string BbsLineUserName(const ManagerContext& context, int line);
// RemoteAccess: the line's caller is hidden.
bool IsUserHidden(const ManagerContext& context, int line);
// The line's caller does not want messages.
bool IsDoNotDisturb(const ManagerContext& context, int line);

// Takes the line's caller out of the BBS's users-online file: name, handle and
// location become empty, every other byte stays as it was.
void ClearLineEntry(const ManagerContext& context, int line);

}  // namespace zpm
