// The runner of every configuration screen: opens the window over its parent, shows
// labels and values, moves the selection, edits the selected item and leaves on Esc
// or when the GoBackTimer runs out.
#pragma once

#include "setup/screens/screen_item.h"

namespace zpm {

// record is the configuration, or the entry a sub-screen edits.
void RunConfigScreen(SetupSession& session, const ScreenDef& def, FieldRecord& record,
                     const WindowFrame& parent);

// The items' values drawn again (after an edit or a sub-screen).
void DrawValues(ScreenRun& run);

}  // namespace zpm
