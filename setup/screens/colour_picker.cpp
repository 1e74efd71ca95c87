#include "setup/screens/colour_picker.h"

#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "setup/session/entry_points.h"
#include "setup/session/go_back_timer.h"
#include "setup/session/help_sections.h"
#include "setup/session/window_frame.h"

namespace zpm {
namespace {

constexpr std::string_view kHelp = "~Enter~-Accept color  ~Esc~-Exit  ~F2~-Toggle blink";

struct Choice {
  int foreground = 0;
  int background = 0;
  bool blink = false;
  // Foreground fills bits 0 to 3, background bits 4 to 6 and blink bit 7. Foreground 14 on
  // background 1 with blink gives 14 + 16 + 128 = 158.
  uint8_t Attribute() const {
    return static_cast<uint8_t>(foreground + 16 * background + (blink ? 128 : 0));
  }
};

// Each background takes three columns, so background 7 starts at 44 + 21 = 65. The cells share the
// choice's blink bit, which is why a toggle needs the whole grid again.
void DrawGrid(Screen& screen, const Choice& choice) {
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      Choice cell{foreground, background, choice.blink};
      WriteAt(screen, 44 + 3 * background, 5 + foreground, cell.Attribute(), " x ");
    }
  }
}

// Row 4 and column 43 are blanked first, otherwise the arrows of earlier positions would remain.
void DrawMarkers(Screen& screen, const Choice& choice) {
  FillArea(screen, Rect{44, 4, 67, 4}, 0x07, ' ');
  FillArea(screen, Rect{43, 5, 43, 20}, 0x07, ' ');
  WriteAt(screen, 45 + 3 * choice.background, 4, 0x0F, "\x19");
  WriteAt(screen, 43, 5 + choice.foreground, 0x0F, "\x1A");
  WriteAt(screen, 61, 25, choice.Attribute(), " Yet another sample ");
}

void ShowHelp(Screen& screen, const Choice& choice) {
  // The help text goes first because the sample is written onto the same line.
  HelpLine(screen, kHelp);
  DrawMarkers(screen, choice);
}

// Adding 15 or 7 before the remainder steps back by one without going below zero: foreground 0
// moves up to 15, background 0 left to 7.
void Move(Choice& choice, UiKey key) {
  switch (key) {
    case ui_key::kUp: choice.foreground = (choice.foreground + 15) % 16; break;
    case ui_key::kDown: choice.foreground = (choice.foreground + 1) % 16; break;
    case ui_key::kLeft: choice.background = (choice.background + 7) % 8; break;
    case ui_key::kRight: choice.background = (choice.background + 1) % 8; break;
    default: break;
  }
}

}  // namespace

uint8_t PickColour(SetupSession& session, uint8_t attribute) {
  Screen& screen = session.screen;
  Choice choice{attribute & 0x0F, (attribute >> 4) & 0x07, (attribute & 0x80) != 0};
  OpenSetupWindow(screen, WindowFrame{Rect{41, 3, 69, 22}, ""});
  DrawGrid(screen, choice);
  ShowHelp(screen, choice);
  GoBackTimer timer(session);
  for (;;) {
    std::optional<UiKey> key = ReadSetupKey(timer, screen);
    if (!key || *key == ui_key::kEsc) break;
    if (*key == ui_key::kEnter) {
      attribute = choice.Attribute();
      break;
    }
    if (*key == ui_key::kF2) {
      choice.blink = !choice.blink;
      DrawGrid(screen, choice);
    } else if (*key == ui_key::kF1) {
      ShowDocumentation(session, help_section::kColors, kHelp);
    }
    Move(choice, *key);
    ShowHelp(screen, choice);
  }
  CloseWindow(screen);
  return attribute;
}

}  // namespace zpm
