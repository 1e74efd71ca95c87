// term_check: shows what the terminal layer draws and which keys it receives.
//
// Draws a framed window with a shadow and a title, the glyphs of control bytes and an
// ESC byte in the buffer (which must show as a glyph, never act), and lists every key
// by name. Alt-S hands the terminal to a child shell for a moment; Alt-X ends it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/scan_codes.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/video_buffer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnStopSignal(int) { g_stop = 1; }

constexpr int kLeft = 11, kTop = 3, kRight = 70, kBottom = 13;
constexpr int kFirstKeyRow = 16, kKeyRows = 8;

void Put(zpm::VideoBuffer& buffer, int column, int row, uint8_t attribute, std::string_view text) {
  for (char c : text) buffer.Set(column++, row, {static_cast<uint8_t>(c), attribute});
}

void DrawWindow(zpm::VideoBuffer& buffer) {
  const uint8_t frame = 0x1B, inside = 0x1F, title = 0x1E;
  for (int row = kTop; row <= kBottom; ++row) {
    for (int column = kLeft; column <= kRight; ++column) {
      bool top = row == kTop, bottom = row == kBottom;
      bool left = column == kLeft, right = column == kRight;
      uint8_t c = ' ';
      if ((top || bottom) && (left || right)) {
        c = top ? (left ? 0xC9 : 0xBB) : (left ? 0xC8 : 0xBC);
      } else if (top || bottom) {
        c = 0xCD;
      } else if (left || right) {
        c = 0xBA;
      }
      buffer.Set(column, row, {c, c == ' ' ? inside : frame});
    }
  }
  // The shadow darkens the column right of the window and the row below it.
  for (int row = kTop + 1; row <= kBottom + 1; ++row) {
    buffer.Set(kRight + 1, row, {buffer.At(kRight + 1, row).character, 0x08});
  }
  for (int column = kLeft + 1; column <= kRight + 1; ++column) {
    buffer.Set(column, kBottom + 1, {buffer.At(column, kBottom + 1).character, 0x08});
  }
  Put(buffer, kRight - 17, kTop, title, " Terminal check ");
  Put(buffer, kLeft + 2, kTop + 2, inside, "Double frame, shadow and title drawn as cells.");
  Put(buffer, kLeft + 2, kTop + 3, inside, "Control bytes: \x01\x02\x03\x04\x05\x06\x07\x7f");
  Put(buffer, kLeft + 2, kTop + 4, inside, "ESC bytes: \x1b[2J\x1b[31m (shown, not obeyed)");
  Put(buffer, kLeft + 2, kTop + 5, inside,
      "Blocks: \xb0\xb1\xb2\xdb  lines: \xda\xc4\xbf \xc9\xcd\xbb");
  Put(buffer, kLeft + 2, kTop + 7, inside, "Press keys to see their names.");
}

void DrawHelpLine(zpm::VideoBuffer& buffer) {
  Put(buffer, 1, buffer.rows(), 0x07, std::string(80, ' '));
  Put(buffer, 2, buffer.rows(), 0x0E, "Alt-X");
  Put(buffer, 7, buffer.rows(), 0x07, "-Quit");
  Put(buffer, 14, buffer.rows(), 0x0E, "Alt-S");
  Put(buffer, 19, buffer.rows(), 0x07, "-Child shell");
}

void DrawKeys(zpm::VideoBuffer& buffer, const std::deque<std::string>& lines) {
  for (int i = 0; i < kKeyRows; ++i) {
    std::string text = i < static_cast<int>(lines.size()) ? lines[i] : "";
    text.resize(60, ' ');
    Put(buffer, kLeft, kFirstKeyRow + i, 0x07, text);
  }
}

// As a launcher does: the child gets the terminal in its normal state.
void RunChild(zpm::Terminal& terminal) {
  terminal.Suspend();
  int status = std::system("printf 'child shell: press Enter '; read answer");
  (void)status;
  terminal.Resume();
}

}  // namespace

int main() {
  zpm::Terminal terminal;
  if (!terminal.Start()) {
    std::fprintf(stderr, "term_check: standard input and output must be a terminal\n");
    return 1;
  }
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGHUP, OnStopSignal);

  zpm::VideoBuffer buffer;
  zpm::TerminalKeyboard keyboard;
  keyboard.WatchResize(terminal.resize_fd(), [&] { terminal.Present(buffer); });
  buffer.SetCursor({1, 1, 14, 0});
  DrawWindow(buffer);
  DrawHelpLine(buffer);

  std::deque<std::string> lines;
  int count = 0;
  bool quit = false;
  while (!quit && !g_stop && !keyboard.closed()) {
    terminal.Present(buffer);
    keyboard.WaitForInput(1000);
    while (!quit && keyboard.KeyWaiting()) {
      zpm::KeyEvent key = keyboard.ReadKey();
      quit = key.extended() && key.scan == zpm::scan::kAltX;
      lines.push_back("Key " + std::to_string(++count) + ": " + zpm::KeyName(key));
      if (lines.size() > kKeyRows) lines.pop_front();
      if (key.extended() && key.scan == 0x1F) RunChild(terminal);  // Alt-S
    }
    DrawKeys(buffer, lines);
  }
  terminal.Stop();
  return 0;
}
