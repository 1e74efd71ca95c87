// Forced polls and file requests in a BinkleyTerm-style outbound (BSO), the form the
// mailer binkd reads: when ZPM_OUTBOUND names its outbound, a poll is a flow file and
// a request a .req file there instead of a netmail message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/fido_address.h"
#include "manager/context/manager_context.h"

namespace zpm {

inline constexpr std::string_view kOutboundVariable = "ZPM_OUTBOUND";

enum class Flavour { kCrash, kImmediate, kDirect, kHold, kNormal };

// Where a node's files lie and the name they share.
struct BsoNode {
  std::string zone_directory;  // the outbound of the node's zone
  std::string directory;       // where its files lie (the zone's, or its .pnt); ends in "/"
  std::string base;            // "01180001" (net and node), "0000000c" for point 12
};

// The main zone uses the outbound itself, another zone the sibling "<outbound>.zzz";
// a point's files lie in "<net node>.pnt/".
BsoNode BsoNodeOf(std::string_view outbound, uint16_t main_zone, const FidoAddress& address);
// The node's files in the given directory of its zone.
BsoNode BsoNodeIn(std::string_view zone_directory, const FidoAddress& address);

// ".clo", ".ilo", ".dlo", ".hlo" or ".flo".
std::string_view FlowExtension(Flavour flavour);
std::string FlowFileName(const BsoNode& node, Flavour flavour);
std::string RequestFileName(const BsoNode& node);
std::string BusyFileName(const BsoNode& node);

// The .req lines of one typed request line: every name on a line of its own, ended by
// CR LF, with " !password" after it when the line holds a word "!password".
std::string RequestLines(std::string_view typed);

enum class BsoResult { kWritten, kBusy, kFailed };

// Under the node's .bsy flag: makes the flow file (an existing one is kept as it is)
// and appends request_lines, when there are any, to the .req file. kBusy when the
// mailer holds the flag; nothing is changed then.
BsoResult WriteBsoWork(const BsoNode& node, Flavour flavour, std::string_view request_lines);

// The outbound named by ZPM_OUTBOUND, without a closing separator; empty when unset.
std::string OutboundDirectory();

// "ZPM_OUTBOUND_3": the directory of zone 3's files, when binkd keeps them elsewhere
// than ZPM_OUTBOUND gives (a zone of another binkd domain).
std::string ZoneOutboundVariable(uint16_t zone);
// Where the address's files lie: in the directory its zone's variable names, else as
// BsoNodeOf places them in the outbound of ZPM_OUTBOUND.
BsoNode OutboundNode(uint16_t main_zone, const FidoAddress& address);

// A crash poll of address, with request_lines when it asks for files: written now,
// or kept for a later poll while the mailer is in a session with the node. False when
// it could not be written.
bool SendThroughOutbound(ManagerContext& context, const FidoAddress& address,
                         std::string_view request_lines);

// Tries the work that waited for a busy node again; the semaphore poll calls it.
void RetryWaitingOutbound(ManagerContext& context);

}  // namespace zpm
