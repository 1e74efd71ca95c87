/*
 * Turns the node files of two BBS formats into one list of OnlineUser and lets the operator pick
 * from it. ReadOnlineUsers chooses the reader by the BBS setting and passes each record through
 * one shared filter. PickOnlineUser makes one text row per user in the same order, so the index
 * picked is also the index of the user.
 */
#include "manager/bbs/online_user_list.h"

#include <algorithm>

#include "foundation/text/number_texts.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "manager/bbs/bbs_files.h"
#include "manager/bbs/bbs_records.h"
#include "manager/screen/list_picker.h"

namespace zpm {
namespace {

constexpr int kNodeColumn = 8;
constexpr int kNameColumn = 12;

constexpr const char* kHeading = "#   User name                           Location";

std::string RowText(const OnlineUser& user) {
  // The number is right-aligned in 3 columns and padded to 4 (12 - 8), then come 35 for the name,
  // a blank and 25 for the location: 65 columns, in step with the heading.
  return PadRight(PadLeft(user.node, 3), kNameColumn - kNodeColumn) + PadRight(user.name, 35) +
         " " + PadRight(user.location, 25);
}

}  // namespace

std::optional<std::vector<OnlineUser>> ReadOnlineUsers(const ManagerContext& context) {
  const std::string& dir = context.state.config.node_info_directory;
  int own_line = context.config().Get(cfg::kInstlToTheBbs);
  std::vector<OnlineUser> users;
  auto keep = [&](OnlineUser user) {
    // A record without a name is a line with no caller. Once 255 users are kept, further ones are
    // dropped silently.
    if (!user.name.empty() && user.node != own_line && users.size() < kMaxOnlineUsers) {
      users.push_back(std::move(user));
    }
  };
  if (context.config().Get(cfg::kBbsSoftware) == bbs_software::kConcord) {
    auto records = ReadConcordNodes(dir);
    if (!records) return std::nullopt;
    for (size_t i = 0; i < records->size(); ++i) {
      const FieldRecord& r = (*records)[i];
      keep(OnlineUser{static_cast<int>(i + 1), r.Get(concord_field::kUserName),
                      r.Get(concord_field::kLocation),
                      static_cast<uint16_t>(r.Get(concord_field::kSpeed) * 100u)});
    }
    return users;
  }
  auto records = ReadUsersOnline(dir);
  if (!records) return std::nullopt;
  for (const UsersOnlineRecord& r : *records) {
    keep(OnlineUser{r.Get(useron_field::kLine), r.Get(useron_field::kUserName),
                    r.Get(useron_field::kLocation), r.Get(useron_field::kSpeed)});
  }
  return users;
}

std::optional<OnlineUser> PickOnlineUser(Screen& screen, const std::vector<OnlineUser>& users) {
  std::vector<std::string> rows;
  for (const OnlineUser& user : users) rows.push_back(RowText(user));
  std::optional<size_t> picked = PickFromList(screen, ListPickerLayout{}, kHeading, rows);
  if (!picked) return std::nullopt;
  return users[*picked];
}

}  // namespace zpm
