/*
 * Runs one setup menu. RunMenu builds a MenuRun, which draws the items, waits for keys under a
 * GoBackTimer and handles them until an item or the leave step returns a value, which becomes the
 * menu's result. Since such a step may close the menu's window, the window count noted at opening
 * is compared afterwards and the menu drawn again if needed.
 */
#include "setup/menus/menu.h"

#include <algorithm>

#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "setup/session/entry_points.h"
#include "setup/session/go_back_timer.h"

namespace zpm {
namespace {

constexpr uint8_t kItemAttribute = 0x07;
constexpr uint8_t kSelectedAttribute = 0x71;

// Keeps references to the session and the menu, so both must outlive the run. The starting index
// must be that of an existing item, as it is used unchecked.
class MenuRun {
 public:
  MenuRun(SetupSession& session, const Menu& menu, int selected)
      : session_(session), screen_(session.screen), menu_(menu), selected_(selected) {
    for (const MenuItem& item : menu.items) {
      width_ = std::max(width_, static_cast<int>(item.label.size()));
    }
  }

  int Run();

 private:
  int Count() const { return static_cast<int>(menu_.items.size()); }
  void Open();
  void DrawItem(int index, bool selected);
  void Select(int index);
  MenuResult HandleKey(UiKey key);
  void ReopenIfClosed();

  SetupSession& session_;
  Screen& screen_;
  const Menu& menu_;
  int selected_;
  int width_ = 0;
  int depth_ = 0;
};

void MenuRun::Open() {
  OpenSetupWindow(screen_, menu_.frame);
  // Counts the menu's own window, so any smaller number later means that it was closed.
  depth_ = screen_.windows().size();
  for (int i = 0; i < Count(); ++i) DrawItem(i, false);
  Select(selected_);
}

void MenuRun::DrawItem(int index, bool selected) {
  // Labels are padded to the longest one plus a blank on each side, so the bar has the same width
  // on every item: 13 columns for a longest label of 11.
  const std::string text =
      " " + PadRight(menu_.items[static_cast<size_t>(index)].label, width_) + " ";
  WriteAt(screen_, menu_.column - 1, menu_.first_row + index,
          selected ? kSelectedAttribute : kItemAttribute, text);
}

void MenuRun::Select(int index) {
  DrawItem(selected_, false);
  selected_ = index;
  DrawItem(selected_, true);
  HelpLine(screen_, menu_.items[static_cast<size_t>(selected_)].help);
}

void MenuRun::ReopenIfClosed() {
  if (screen_.windows().size() < depth_) Open();
  // Written even if the window still stands, as the step may have left its own help text there.
  HelpLine(screen_, menu_.items[static_cast<size_t>(selected_)].help);
}

MenuResult MenuRun::HandleKey(UiKey key) {
  const MenuItem& item = menu_.items[static_cast<size_t>(selected_)];
  switch (key) {
    // Adding Count() - 1 avoids a negative remainder: of 5 items, Up from 0 gives (0 + 4) % 5 = 4.
    case ui_key::kUp: Select((selected_ + Count() - 1) % Count()); break;
    case ui_key::kDown: Select((selected_ + 1) % Count()); break;
    case ui_key::kEnter: {
      MenuResult result = item.open();
      if (result) return result;
      ReopenIfClosed();
      break;
    }
    case ui_key::kEsc: {
      MenuResult result = menu_.leave(MenuLeave::kEsc);
      if (result) return result;
      ReopenIfClosed();
      break;
    }
    case ui_key::kF1:
      ShowDocumentation(session_, item.section, item.help);
      HelpLine(screen_, item.help);
      break;
    case ui_key::kF3:
      ShowFrameInactive(screen_, menu_.frame);
      EditFile(session_);
      ShowFrameActive(screen_, menu_.frame);
      HelpLine(screen_, item.help);
      break;
    default: break;
  }
  return std::nullopt;
}

int MenuRun::Run() {
  Open();
  GoBackTimer timer(session_);
  for (;;) {
    std::optional<UiKey> key = ReadSetupKey(timer, screen_);
    MenuResult result = key ? HandleKey(*key) : menu_.leave(MenuLeave::kTimer);
    if (result) return *result;
    if (!key) ReopenIfClosed();
    // Time spent inside an item must not count as idle. After a timeout that leave declined, the
    // deadline has also passed, and without a restart the next wait would already be over.
    timer.Restart();
  }
}

}  // namespace

int RunMenu(SetupSession& session, const Menu& menu, int first_selected) {
  return MenuRun(session, menu, first_selected).Run();
}

}  // namespace zpm
