// The messages the task manager writes into the netmail folder itself: file
// requests and forced polls, as crash messages from the system's main address with
// the kludge lines the mailer needs. After each one the mailer tasks are told to
// rescan through ZPRESCAN.NOW.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/fido_address.h"
#include "manager/context/manager_context.h"

namespace zpm {

inline constexpr std::string_view kManagerSenderName = "Brisklane Manager";
inline constexpr std::string_view kUnknownSysop = "SysOp";
inline constexpr std::string_view kPollSubject = "An empty poll message";
inline constexpr std::string_view kManagerProductId = "ZPMGR 1.SW";

// What is known of the node a message goes to: its nodelist entry, or only the
// address.
struct NodeRecord {
  FidoAddress address;
  std::string system_name;  // up to 30 characters
  std::string location;     // 40
  std::string sysop;        // 36
  std::string phone;        // 40
  std::string flags;        // 30
};

// Reads [zone:][net/]node[.point] as the user types it: missing parts are 0, a part
// that is not a number from 0 to 65535 ends the reading. When net, node or point was
// given, a missing zone is the main address's; when node or point was given, so is
// a missing net.
FidoAddress ParseNodeAddress(std::string_view text, const FidoAddress& main_address);

// Messages are created as "n.msg": the Linux tossers read only lower-case names.
inline constexpr int64_t kFirstMessageNumber = 2;

// One more than the highest number among the n.MSG files of the directory (found in
// either case; names that are not numbers count as 0), and never below 2.
int64_t NextMessageNumber(std::string_view netmail_directory);

// The text of a message from the main address to destination: its kludge lines, each
// ended by a carriage return, and the closing zero byte. The MSGID serial is the
// packed date and time, raised above the serial used last in this run so that
// messages written within one 2-second step stay distinct.
std::string MessageText(ManagerContext& context, const FidoAddress& destination);

// A file request to the node: a message for each file specification (its subject),
// in order, until one cannot be created (ZPRESCAN.NOW is then left alone for it).
// With ZPM_OUTBOUND set, the request and the poll go to the mailer's outbound
// instead, all the specifications at once. The number of specifications written.
size_t WriteFileRequestTo(ManagerContext& context, const NodeRecord& node,
                          const std::vector<std::string>& file_specs);
// A forced poll to address; an empty to_name becomes "SysOp".
bool WritePollMessageTo(ManagerContext& context, const FidoAddress& address,
                        std::string_view to_name);

}  // namespace zpm
