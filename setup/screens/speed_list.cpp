/*
 * Shows a fixed list of modem speeds in a window and returns the chosen one, or nothing when the
 * user leaves by Esc or the timer runs out.
 */
#include "setup/screens/speed_list.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/ui/ui_keys.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "setup/session/go_back_timer.h"
#include "setup/session/window_frame.h"

namespace zpm {
namespace {

// 78600, not 76800: the speed the modems of the day announced.
constexpr std::array<int32_t, 20> kSpeeds = {1200,  2400,  4800,  7200,  9600,  12000, 14400,
                                             16800, 19200, 21600, 24000, 26400, 28800, 31200,
                                             33600, 38400, 57600, 64000, 78600, 128000};
constexpr int kCount = static_cast<int>(kSpeeds.size());
constexpr int kColumn = 32;
constexpr int kFirstRow = 3;

void DrawSpeed(Screen& screen, int index, bool selected) {
  // Six digits with a blank on each side make eight cells, columns 31 to 38, which fill the
  // frame's inside between 30 and 39.
  const std::string text =
      " " + PadLeft(std::to_string(kSpeeds[static_cast<size_t>(index)]), 6) + " ";
  WriteAt(screen, kColumn - 1, kFirstRow + index, selected ? 0x71 : 0x07, text);
}

// A speed not in the list selects the first entry, so Enter would then return 1200.
int IndexOf(int32_t speed) {
  auto at = std::find(kSpeeds.begin(), kSpeeds.end(), speed);
  return at == kSpeeds.end() ? 0 : static_cast<int>(at - kSpeeds.begin());
}

}  // namespace

std::optional<int32_t> PickSpeed(SetupSession& session, int32_t current) {
  Screen& screen = session.screen;
  OpenSetupWindow(screen, WindowFrame{Rect{30, 2, 39, 23}, ""});
  int selected = IndexOf(current);
  for (int i = 0; i < kCount; ++i) DrawSpeed(screen, i, i == selected);
  GoBackTimer timer(session);
  std::optional<int32_t> picked;
  for (bool done = false; !done;) {
    std::optional<UiKey> key = ReadSetupKey(timer, screen);
    // The selection wraps: Up from 0 gives (0 + 19) % 20 = 19, and Down from 19 gives 0. Adding
    // kCount - 1 keeps the left side of % from going negative.
    int next = selected;
    if (!key || *key == ui_key::kEsc)
      done = true;
    else if (*key == ui_key::kEnter)
      picked = kSpeeds[static_cast<size_t>(selected)], done = true;
    else if (*key == ui_key::kUp)
      next = (selected + kCount - 1) % kCount;
    else if (*key == ui_key::kDown)
      next = (selected + 1) % kCount;
    else if (*key == ui_key::kHome)
      next = 0;
    else if (*key == ui_key::kEnd)
      next = kCount - 1;
    // The old row is drawn plain before selected moves, or two rows would stay highlighted. For a
    // key without a meaning here next equals selected, and the same row is drawn again.
    DrawSpeed(screen, selected, false);
    selected = next;
    DrawSpeed(screen, selected, true);
  }
  CloseWindow(screen);
  return picked;
}

}  // namespace zpm
