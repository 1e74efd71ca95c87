#include "setup/startup/setup_frame.h"

#include <string>

#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "setup/startup/usage_text.h"

namespace zpm {
namespace {

constexpr uint8_t kHeaderAttribute = 0x71;
constexpr uint8_t kBackgroundAttribute = 0x07;
constexpr uint8_t kRuleAttribute = 0x01;
constexpr int kHeaderTextWidth = 76;
constexpr std::string_view kSecondLine = "Linux edition: SETUP.MGR, events, nodelists and rules";

void HeaderLine(Screen& screen, int row, std::string_view text) {
  // Side, blank, 76 columns of text, blank and side make 80; the cut below keeps a longer text
  // within the row.
  std::string line = "\xB3 " + PadRight(text, kHeaderTextWidth) + " \xB3";
  WriteAt(screen, 1, row, kHeaderAttribute, line.substr(0, 80));
}

}  // namespace

void DrawSetupFrame(Screen& screen) {
  VideoBuffer& buffer = screen.buffer();
  // This covers the buffer's own size, so cells beyond 80 x 25 are reset too, although nothing is
  // drawn there.
  for (int r = 1; r <= buffer.rows(); ++r) {
    for (int c = 1; c <= buffer.columns(); ++c) buffer.Set(c, r, Cell{0, 0});
  }
  WriteAt(screen, 1, 1, kHeaderAttribute, "\xD5" + Replicate('\xCD', 78) + "\xB8");
  HeaderLine(screen, 2, SetupTitle());
  HeaderLine(screen, 3, kSecondLine);
  WriteAt(screen, 1, 4, kHeaderAttribute, "\xD4" + Replicate('\xCD', 78) + "\xBE");
  FillArea(screen, Rect{1, 5, 80, 23}, kBackgroundAttribute, '\xB1');
  FillArea(screen, Rect{1, 24, 80, 24}, kRuleAttribute, '\xC4');
  FillArea(screen, Rect{1, 25, 80, 25}, kBackgroundAttribute, ' ');
}

void ClearBelowHeader(Screen& screen) {
  FillArea(screen, Rect{1, 5, screen.columns(), screen.rows()}, kBackgroundAttribute, ' ');
  SetCursorPosition(screen, 1, 5);
  NormalCursor(screen);
}

}  // namespace zpm
