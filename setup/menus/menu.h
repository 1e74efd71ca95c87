// The setup program's menus: a window of items, each with its help line and what
// Enter opens. Up and Down wrap, F1/Alt-H opens the item's documentation section,
// F3/Alt-E the file editor, Esc (or the GoBackTimer) leaves.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/session/setup_session.h"
#include "setup/session/window_frame.h"

namespace zpm {

// What an item or the leave step says: the code the program ends with, or no value
// to stay in the menu.
using MenuResult = std::optional<int>;

struct MenuItem {
  std::string_view label;
  std::string_view help;
  std::string section;  // of the documentation, such as "4.4.2"
  std::function<MenuResult()> open;
};

enum class MenuLeave { kEsc, kTimer };

struct Menu {
  WindowFrame frame;
  int column = 0;     // of the item labels
  int first_row = 0;  // of item 1
  std::vector<MenuItem> items;
  // Esc or the timer: a value leaves the menu with it.
  std::function<MenuResult(MenuLeave)> leave;
};

// Runs the menu until an item or the leave step gives a value, and returns it. A
// step that closed the menu's window (the exit, the Information window) has the
// window opened again with the same item selected.
int RunMenu(SetupSession& session, const Menu& menu, int first_selected = 0);

}  // namespace zpm
