// Enter on a configuration screen's item: the field editor, EditPath, a toggle or a
// cycle step, or the item's own action.
#pragma once

#include "setup/screens/screen_item.h"

namespace zpm {

void EditSelectedItem(ScreenRun& run);

}  // namespace zpm
