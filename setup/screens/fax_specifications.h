// The ten file specifications searched in FaxInbound (F4 on the Pathnames screen).
#pragma once

#include "setup/screens/screen_item.h"

namespace zpm {

ScreenDef FaxSpecificationsScreen();

}  // namespace zpm
