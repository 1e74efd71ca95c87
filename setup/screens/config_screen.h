// The runner of every setup screen of items (the configuration screens and the
// editors' item windows): opens the window over its parent, shows labels and values,
// moves the selection, edits the selected item and leaves on Esc or when the
// GoBackTimer runs out.
#pragma once

#include <optional>

#include "setup/screens/screen_item.h"

namespace zpm {

// record is the configuration, or the entry a sub-screen edits; the parent's frame
// (none for a window over its own list) is shown inactive meanwhile.
void RunConfigScreen(SetupSession& session, const ScreenDef& def, FieldRecord& record,
                     const std::optional<WindowFrame>& parent);

// The items' values drawn again (after an edit or a sub-screen).
void DrawValues(ScreenRun& run);

}  // namespace zpm
