// The days list of the event edit window.
#include <array>
#include <optional>
#include <string>

#include "foundation/help_line.h"
#include "foundation/palette.h"
#include "foundation/ui_keys.h"
#include "foundation/ui_strings.h"
#include "foundation/windows.h"
#include "setup/events/event_edit_window.h"
#include "setup/go_back_timer.h"

namespace zpm {

namespace {
constexpr Rect kDaysFrame{40, 8, 56, 19};
constexpr int kFirstRow = 10;
constexpr int kColumn = 42;
constexpr int kAllBit = 7;
constexpr std::array<const char*, 8> kDayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday",    "All"};
constexpr int kCount = static_cast<int>(kDayNames.size());

void DrawDays(Screen& screen, uint8_t days, int selected) {
  for (int i = 0; i < kCount; ++i) {
    char mark = (days >> i) & 1 ? static_cast<char>(0xFB) : ' ';
    std::string text = std::string(1, mark) + " " + PadRight(kDayNames[i], 10);
    WriteAt(screen, kColumn, kFirstRow + i, i == selected ? 0x71 : 0x07, text);
  }
}

uint8_t Toggled(uint8_t days, int index) {
  days ^= static_cast<uint8_t>(1u << index);
  if (index != kAllBit) days &= static_cast<uint8_t>(~(1u << kAllBit));
  return days;
}

std::optional<uint8_t> RunDays(SetupSession& session, uint8_t days) {
  GoBackTimer timer(session);
  int selected = 0;
  for (;;) {
    DrawDays(session.screen, days, selected);
    std::optional<UiKey> key = ReadSetupKey(timer, session.screen);
    if (!key || *key == ui_key::kEsc) return std::nullopt;
    if (*key == ui_key::kEnter) return days;
    if (*key == ' ') days = Toggled(days, selected);
    if (*key == ui_key::kUp) selected = (selected + kCount - 1) % kCount;
    if (*key == ui_key::kDown) selected = (selected + 1) % kCount;
  }
}
}  // namespace

uint8_t SelectDays(SetupSession& session, uint8_t days) {
  Screen& screen = session.screen;
  OpenSetupWindow(screen, WindowFrame{kDaysFrame, "Days"});
  HelpLine(screen, "~Space~-Select ~Enter~-Save ~Esc~-Exit");
  std::optional<uint8_t> chosen = RunDays(session, days);
  CloseWindow(screen);
  return chosen.value_or(days);
}

}  // namespace zpm
