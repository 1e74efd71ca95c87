// window_check: the window library in a real terminal. Opens a framed, shadowed
// window with a title and one edit field, shows what was typed and ends with the
// next key.
#include <cstdio>
#include <string>

#include "foundation/ui/field_editor.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "platform/process/clock.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/video_buffer.h"

int main() {
  zpm::SystemClock clock;
  zpm::VideoBuffer buffer(80, 25);
  zpm::Terminal terminal;
  zpm::TerminalKeyboard keyboard;
  zpm::SilentSpeaker speaker;
  if (!terminal.Start()) {
    std::fprintf(stderr, "window_check needs a terminal\n");
    return 1;
  }
  zpm::Screen screen(buffer, terminal, keyboard, clock, speaker);
  zpm::FillArea(screen, zpm::Rect{1, 1, 80, 24}, 0x07, '\xB0');
  zpm::HelpLine(screen, "~Enter~-Accept ~Esc~-Cancel ~Alt-Z~-Shell");
  zpm::Rect frame{20, 6, 60, 12};
  zpm::OpenWindow(screen, frame, 0x1F);
  zpm::DrawTitle(screen, frame, "Window check");
  zpm::WriteAt(screen, 23, 9, 0x1F, "Name:");
  std::string name;
  zpm::UiKey key = zpm::EditLine(screen, 30, 9, 20, zpm::FieldType::kText, name);
  zpm::CloseWindow(screen);
  zpm::WriteAt(screen, 3, 20, 0x0E, "Typed: [" + name + "] key " + std::to_string(key));
  zpm::ReadUiKey(screen);
  terminal.Stop();
  return 0;
}
