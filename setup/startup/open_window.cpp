/*
 * Asks whether to create a configuration that was not found. It waits without a time limit, and
 * keys other than Esc and Space have no effect.
 */
#include "setup/startup/open_window.h"

#include <string>

#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "setup/session/name_window.h"
#include "setup/session/window_frame.h"

namespace zpm {
namespace {

// At this length the window grows by 27 columns to 13..65, still within the limits of GrowForName.
constexpr size_t kShownName = 49;
constexpr int kFits = 22;

int NameColumn(const Rect& window, int length) {
  // A shorter name is centred below the 22-character message: one of 9 starts at 29 + 13 / 2 = 35.
  return length >= kFits ? window.left + 2 : 29 + (kFits - length) / 2;
}

}  // namespace

bool AskToCreateConfiguration(Screen& screen, std::string_view file_name) {
  const std::string name(file_name.substr(0, kShownName));
  const int length = static_cast<int>(name.size());
  const Rect window = GrowForName(Rect{27, 10, 52, 16}, length, kFits);
  OpenSetupWindow(screen, WindowFrame{window, "Open"});
  WriteAt(screen, 29, 12, 0x07, "File or path not found");
  WriteAt(screen, NameColumn(window, length), 14, 0x07, name);
  HelpLine(screen, "Press ~ESC~ to abort or ~Space~ to create");
  // Drops keys typed earlier, so that a waiting Space does not answer the question.
  screen.keyboard().Flush();
  UiKey key;
  do {
    key = ReadUiKey(screen);
  } while (key != ui_key::kEsc && key != ' ');
  CloseWindow(screen);
  return key == ' ';
}

}  // namespace zpm
