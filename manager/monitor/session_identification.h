// Who is on the other end of a mail session. The mailer names its per-session work
// files after the remote's SessionKey (the CRC-32 of its address's eight bytes); the
// key is matched against the systems met before, the session-password file and, last,
// every entry of the nodelist.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/session_work_file.h"
#include "foundation/text/fido_address.h"
#include "manager/context/manager_context.h"
#include "manager/state/monitor_state.h"

namespace zpm {

using SessionKeys = std::array<std::string, kSessionKeyCount>;

// Fills the keys from the files matching pattern (ordinary files, at most 32);
// the number of files found.
int CollectSessionKeys(std::string_view pattern, SessionKeys& keys);

bool MatchesSessionKey(const SessionKeys& keys, const FidoAddress& address);

// The first entry of RecentAddresses whose key matches.
std::optional<FidoAddress> FindInRecentAddresses(
    const std::array<std::string, kRecentAddressCount>& recent, const SessionKeys& keys);

// The first address of the mailer's PASSWORD.CFG whose key matches.
std::optional<FidoAddress> FindInPasswordFile(std::string_view mailer_directory,
                                              const SessionKeys& keys);

// Walks the whole nodelist index for a matching address, showing the search on the
// node's line; the zero address (and a logged notice) when nothing matches.
FidoAddress FindRemoteInNodelist(ManagerContext& context, int node,
                                 std::string_view nodelist_directory, const SessionKeys& keys);

// Enters an address text: into the first empty or equal entry, or, when all 50 are
// used by others, at the end after dropping the oldest.
void RememberRecentAddress(std::array<std::string, kRecentAddressCount>& recent,
                           const std::string& address_text);

// The whole identification for node: the address found (and remembered) or none;
// the node's remote address becomes its text or "-Unlisted-"; the keys are cleared.
std::optional<FidoAddress> IdentifyRemote(ManagerContext& context, int node);

}  // namespace zpm
