// The days list of the event edit window.
#include <array>
#include <string>

#include "foundation/ui/ui_keys.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "setup/events/event_edit_window.h"
#include "setup/session/mark_window.h"

namespace zpm {

namespace {
constexpr Rect kDaysFrame{40, 8, 56, 19};
constexpr int kFirstRow = 10;
constexpr int kColumn = 42;
// The index of a name in kDayNames is also its bit in the days byte: Monday is bit 0, Sunday bit 6
// and "All" bit 7.
constexpr int kAllBit = 7;
constexpr std::array<const char*, 8> kDayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday",    "All"};
constexpr int kCount = static_cast<int>(kDayNames.size());

void DrawDays(Screen& screen, uint8_t days, int selected) {
  for (int i = 0; i < kCount; ++i) {
    char mark = (days >> i) & 1 ? static_cast<char>(0xFB) : ' ';
    // Each row is 12 characters wide whatever the name, so the selection bar has an even length
    // and a redraw covers the previous one.
    std::string text = std::string(1, mark) + " " + PadRight(kDayNames[i], 10);
    WriteAt(screen, kColumn, kFirstRow + i, i == selected ? 0x71 : 0x07, text);
  }
}

// Flips one mark. Toggling a single day also clears "All": 0x80 with Monday toggled becomes 0x81
// and then 0x01. Toggling "All" leaves the day bits as they are, so 0x01 becomes 0x81.
uint8_t Toggled(uint8_t days, int index) {
  days ^= static_cast<uint8_t>(1u << index);
  if (index != kAllBit) days &= static_cast<uint8_t>(~(1u << kAllBit));
  return days;
}

}  // namespace

uint8_t SelectDays(SetupSession& session, uint8_t days) {
  // The window works on a copy, so that leaving it without accepting returns the days passed in.
  uint8_t marks = days;
  MarkWindow window{WindowFrame{kDaysFrame, "Days"}, kCount,
                    [&](int selected) { DrawDays(session.screen, marks, selected); },
                    [&](int index) { marks = Toggled(marks, index); }};
  return RunMarkWindow(session, window) ? marks : days;
}

}  // namespace zpm
