// The three drop-down menus of the main screen: Programs, Utilities and Mail.
#pragma once

#include "manager/context/manager_context.h"

namespace zpm {

enum class Menu { kPrograms = 0, kUtilities = 1, kMail = 2 };

// Opens a menu and runs the chosen item. Up and Down move the selection, Left and
// Right switch menus, Enter runs, Esc closes; after 30 seconds without a key the menu
// closes by itself.
void OpenMenu(ManagerContext& context, Menu menu);

}  // namespace zpm
