#include <array>

#include "foundation/config/config_record.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "setup/screens/colour_picker.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {
namespace {

struct Colour {
  std::string_view label;
  ByteField field;
  uint8_t standard;
};

const std::array<Colour, 12> kColours = {{
    {"Header", cfg::kHeader, 2},
    {"Highlight", cfg::kHighlight, 14},
    {"Clock", cfg::kClockColour, 7},
    {"Data entry", cfg::kDataEntry, 3},
    {"Error", cfg::kError, 12},
    {"Normal text", cfg::kNormalText, 3},
    {"Frame", cfg::kFrame, 1},
    {"Titles", cfg::kTitles, 30},
    {"Window text", cfg::kWindowText, 113},
    {"Window frames", cfg::kWindowFrames, 116},
    {"Window select", cfg::kWindowSelect, 14},
    {"Window highlight", cfg::kWindowHighlight, 127},
}};

// The sample on the help line shows the selected colour; item 1 is not a colour.
void ShowCurrentColour(ScreenRun& run) {
  // Item 0 is the Read BL.SYS toggle. Fifteen blanks cover the fifteen characters of " Current
  // color " left by an earlier selection.
  if (run.selected == 0) {
    WriteAt(run.screen(), 66, 25, 0x07, "               ");
    return;
  }
  // The toggle shifts the colours by one: selected 3 is kColours[2], the Clock.
  const ByteField field = kColours[static_cast<size_t>(run.selected - 1)].field;
  WriteAt(run.screen(), 66, 25, run.record.Get(field), " Current color ");
}

// Puts back the colours alone and leaves Read BL.SYS as it is. The true result makes the runner
// redraw and call ShowCurrentColour, so the sample follows at once.
bool Defaults(ScreenRun& run, UiKey key) {
  if (key != ui_key::kF4) return false;
  for (const Colour& colour : kColours) run.record.Set(colour.field, colour.standard);
  return true;
}

}  // namespace

ScreenDef ColorsScreen() {
  ScreenDef def{WindowFrame{Rect{29, 6, 53, 22}, "Colors"}, 31, 49, 8, help_section::kColors};
  def.items.push_back(ToggleItem(0, "Read BL.SYS", "", cfg::kReadBlSys));
  int row = 1;
  for (const Colour& colour : kColours) {
    const ByteField field = colour.field;
    ScreenItem item = ActionItem(row++, colour.label, "", [field](ScreenRun& run) {
      run.record.Set(field, PickColour(run.session, run.record.Get(field)));
    });
    def.items.push_back(item);
  }
  def.help = HelpMode::kFixed;
  def.fixed_help = "~Enter~-Edit ~F1~-Help ~F4~-Defaults ~Esc~-Exit";
  def.extra_key = Defaults;
  def.on_select = ShowCurrentColour;
  return def;
}

}  // namespace zpm
