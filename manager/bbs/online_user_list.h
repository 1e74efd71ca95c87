// The callers on-line on the other BBS lines, read from the BBS's users-online file,
// and the window in which the sysop picks the recipient of an on-line message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/screen.h"
#include "manager/context/manager_context.h"

namespace zpm {

struct OnlineUser {
  int node = 0;
  std::string name;      // up to 35 characters
  std::string location;  // up to 25 characters
  uint16_t speed = 0;
  bool operator==(const OnlineUser&) const = default;
};

inline constexpr size_t kMaxOnlineUsers = 255;

// Every named caller except the manager's own line; no value when the file cannot be
// opened (RemoteAccess USERON.BBS, Concord NODES.DAT, in the node information
// directory).
std::optional<std::vector<OnlineUser>> ReadOnlineUsers(const ManagerContext& context);

// Shows the list ten rows at a time; the user picked with Enter, none after Esc.
std::optional<OnlineUser> PickOnlineUser(Screen& screen, const std::vector<OnlineUser>& users);

}  // namespace zpm
