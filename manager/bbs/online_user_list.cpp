#include "manager/bbs/online_user_list.h"

#include <algorithm>

#include "foundation/ui_keys.h"
#include "foundation/ui_strings.h"
#include "foundation/windows.h"
#include "manager/bbs/bbs_files.h"
#include "manager/bbs/bbs_records.h"
#include "foundation/number_texts.h"

namespace zpm {
namespace {

constexpr int kRowsShown = 10;
constexpr int kFirstRow = 6;
constexpr int kNodeColumn = 8;
constexpr int kNameColumn = 12;
constexpr int kLocationColumn = 48;
constexpr int kLeft = 6;
constexpr int kRight = 74;

std::string RowText(const OnlineUser& user) {
  return PadRight(PadLeft(user.node, 3), kNameColumn - kNodeColumn) +
         PadRight(user.name, kLocationColumn - kNameColumn - 1) + " " +
         PadRight(user.location, 25);
}

class UserListWindow {
 public:
  UserListWindow(Screen& screen, const std::vector<OnlineUser>& users)
      : screen_(screen), users_(users), count_(static_cast<int>(users.size())) {}

  std::optional<OnlineUser> Run() {
    int shown = std::min(count_, kRowsShown);
    OpenWindow(screen_, Rect{kLeft, 3, kRight, shown + kFirstRow}, Colour(slot::kWindowFrames));
    WriteAt(screen_, kNodeColumn, 4, Colour(slot::kWindowText),
            "#   User name                           Location");
    WriteAt(screen_, kLeft + 1, 5, Colour(slot::kWindowFrames),
            Replicate('\xC4', kRight - kLeft - 1));
    std::optional<OnlineUser> picked;
    for (;;) {
      Draw();
      UiKey key = ReadUiKey(screen_);
      if (key == ui_key::kEnter) {
        picked = users_[static_cast<size_t>(current_)];
        break;
      }
      if (key == ui_key::kEsc) break;
      Move(key);
    }
    CloseWindow(screen_);
    return picked;
  }

 private:
  uint8_t Colour(int slot) const { return screen_.palette()[slot]; }

  void Move(UiKey key) {
    int last = count_ - 1;
    switch (key) {
      case ui_key::kUp: case ui_key::kMouseUp: current_ = current_ > 0 ? current_ - 1 : last; break;
      case ui_key::kDown: case ui_key::kMouseDown:
        current_ = current_ < last ? current_ + 1 : 0;
        break;
      case ui_key::kHome: current_ = 0; break;
      case ui_key::kEnd: current_ = last; break;
      case ui_key::kPgUp:
        top_ = std::max(0, top_ - kRowsShown);
        current_ = std::max(0, current_ - kRowsShown);
        break;
      case ui_key::kPgDn:
        top_ = std::min(top_ + kRowsShown, std::max(0, count_ - kRowsShown));
        current_ = std::min(current_ + kRowsShown, last);
        break;
      default: break;
    }
    if (current_ < top_) top_ = current_;
    if (current_ >= top_ + kRowsShown) top_ = current_ - kRowsShown + 1;
  }

  void Draw() {
    for (int i = 0; i < std::min(count_, kRowsShown); ++i) {
      int index = top_ + i;
      uint8_t colour = Colour(index == current_ ? slot::kWindowSelect : slot::kWindowText);
      WriteAt(screen_, kNodeColumn, kFirstRow + i, colour,
              RowText(users_[static_cast<size_t>(index)]));
    }
  }

  Screen& screen_;
  const std::vector<OnlineUser>& users_;
  int count_;
  int top_ = 0;
  int current_ = 0;
};

}  // namespace

std::optional<std::vector<OnlineUser>> ReadOnlineUsers(const ManagerContext& context) {
  const std::string& dir = context.state.config.node_info_directory;
  int own_line = context.config().Get(cfg::kInstlToTheBbs);
  std::vector<OnlineUser> users;
  auto keep = [&](OnlineUser user) {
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
  if (users.empty()) return std::nullopt;
  return UserListWindow(screen, users).Run();
}

}  // namespace zpm
