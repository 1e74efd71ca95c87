/*
 * Gives the menu frames: the main menu has fixed rows, the other two are placed by the screen's
 * height.
 */
#include "setup/menus/menu_frames.h"

namespace zpm {
namespace {

// With 25 rows the top is (25 - 10 + 1) / 2 + 1 = 9, so System data covers rows 9..19.
int SubMenuTop(const Screen& screen) { return (screen.rows() - 10 + 1) / 2 + 1; }

}  // namespace

WindowFrame MainMenuFrame() { return WindowFrame{Rect{30, 8, 49, 18}, "Main menu"}; }

WindowFrame SystemDataMenuFrame(const Screen& screen) {
  const int top = SubMenuTop(screen);
  return WindowFrame{Rect{31, top, 52, top + 10}, "System data"};
}

WindowFrame MiscellaneousMenuFrame(const Screen& screen) {
  const int top = SubMenuTop(screen);
  return WindowFrame{Rect{31, top, 53, top + 11}, "Miscellaneous"};
}

}  // namespace zpm
