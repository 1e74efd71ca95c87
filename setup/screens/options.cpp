/*
 * Describes a two-item screen: a cycle over ten swapping orders, stored as 0 to 9, and a toggle.
 */
#include "foundation/config/config_record.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {

ScreenDef OptionsScreen() {
  ScreenDef def{WindowFrame{Rect{26, 11, 57, 16}, "Options"}, 28, 44, 13, help_section::kOptions};
  // The swap texts are blank-padded to 12 characters, the length of "XMS/EMS/Disk", so they all
  // fill the same cells.
  def.items = {
      CycleItem(0, "Swap method",
                "How swapping should be done (possibilities listed by order of priority)",
                cfg::kSwapMethod,
                {{0, "XMS/EMS/Disk"},
                 {1, "EMS/XMS/Disk"},
                 {2, "XMS/EMS     "},
                 {3, "EMS/XMS     "},
                 {4, "XMS/Disk    "},
                 {5, "EMS/Disk    "},
                 {6, "XMS         "},
                 {7, "EMS         "},
                 {8, "Disk        "},
                 {9, "None        "}}),
      ToggleItem(1, "Output visible", "Should the output redirected before executing any utilities",
                 cfg::kOutputVisible),
  };
  def.normalise = [](FieldRecord& r) {
    // A number past the last entry, such as 12, has no text to show; the limit must follow the
    // list when entries are added.
    if (r.Get(cfg::kSwapMethod) > 9) r.Set(cfg::kSwapMethod, 0);
  };
  return def;
}

}  // namespace zpm
