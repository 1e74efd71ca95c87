/*
 * Shows a one-line message in a window that widens with its text, then waits for a key or 30
 * seconds and closes it again.
 */
#include "setup/export/message_window.h"

#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"

namespace zpm {
namespace {

constexpr uint8_t kMessageAttribute = 0x70;
constexpr int kMessageTimeoutMs = 30'000;
constexpr int kLeftmost = 2;
constexpr int kRightmost = 78;

}  // namespace

Rect GrownWindow(const Rect& base, size_t length, size_t fits) {
  Rect area = base;
  if (length <= fits) return area;
  int extra = static_cast<int>(length - fits);
  // The odd column goes to the left: 46 characters where 41 fit give extra 5, so 17..61 becomes
  // 14..63.
  area.left -= extra / 2 + extra % 2;
  area.right += extra / 2;
  // Passing either limit gives the full width of 2..78, which holds 73 characters; ShowFileMessage
  // cuts off the rest.
  if (area.left < kLeftmost || area.right > kRightmost) {
    area.left = kLeftmost;
    area.right = kRightmost;
  }
  return area;
}

void ShowFileMessage(Screen& screen, const Rect& base, size_t fits, std::string_view text) {
  Rect area = GrownWindow(base, text.size(), fits);
  OpenWindow(screen, area, kMessageAttribute);
  int room = area.right - area.left - 3;
  WriteAt(screen, area.left + 2, (area.top + area.bottom) / 2, kMessageAttribute,
          text.substr(0, static_cast<size_t>(room > 0 ? room : 0)));
  HelpLine(screen, "Press any key to continue");
  // Drops keys typed earlier, which would otherwise dismiss the message unread.
  screen.keyboard().Flush();
  ReadUiKeyUntil(screen, ClockMilliseconds(screen.clock()) + kMessageTimeoutMs);
  CloseWindow(screen);
  HelpLine(screen, "");
}

}  // namespace zpm
