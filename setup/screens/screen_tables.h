// The tables of the configuration screens behind the System data and Miscellaneous
// menus, one function per screen; RunConfigScreen shows and edits them. The Semaphores
// table lives in node_status/, beside the editor its Node status item opens.
#pragma once

#include "setup/screens/screen_item.h"

namespace zpm {

// System data.
ScreenDef SiteInformationScreen();
ScreenDef PathnamesScreen();
ScreenDef FilenamesScreen();
ScreenDef SemaphoresScreen();
ScreenDef ExternalUtilitiesScreen();
ScreenDef OptionsScreen();

// Miscellaneous.
ScreenDef GlobalOptionsScreen();
ScreenDef MultitaskerOptionsScreen();
ScreenDef AudioControlScreen();
ScreenDef ColorsScreen();
ScreenDef LogOptionsScreen();
ScreenDef ProtectionScreen();

}  // namespace zpm
