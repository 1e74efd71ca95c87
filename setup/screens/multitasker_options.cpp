/*
 * Describes a screen with one cycle item, stored as a number from 0 to 3.
 */
#include "foundation/config/config_record.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {

ScreenDef MultitaskerOptionsScreen() {
  ScreenDef def{WindowFrame{Rect{30, 10, 54, 14}, "Multitasker options"}, 32, 45, 12,
                help_section::kMultitaskerOptions};
  def.items = {CycleItem(0, "Multitasker", "Multitasker", cfg::kMultitasker,
                         {{0, "Detect"}, {1, "BIOS"}, {2, "DESQview"}, {3, "OS/2"}})};
  def.normalise = [](FieldRecord& r) {
    // A stored 4 or more matches no entry of the cycle and becomes 1 (BIOS), not 0 (Detect).
    if (r.Get(cfg::kMultitasker) > 3) r.Set(cfg::kMultitasker, 1);
  };
  return def;
}

}  // namespace zpm
