// The text screen on a real terminal, through ncursesw.
//
// Cells are drawn as their CP437 glyphs in the colours of their DOS attribute; only
// cells that changed since the last Present are sent. The terminal is used in raw
// mode, on the alternate screen, with xterm mouse reports where the terminal has
// them. A terminal smaller than the buffer shows one line that says so until it
// grows again; a resize (SIGWINCH) redraws everything.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/renderer.h"
#include "platform/terminal/video_buffer.h"

struct screen;  // ncurses' SCREEN

namespace zpm {

// How a DOS attribute is shown with the colours a terminal has.
struct CellStyle {
  int foreground = 7;  // curses colour numbers: 0..7, 8..15 the bright ones
  int background = 0;
  bool bold = false;  // bright foreground on a terminal with only eight colours
  bool blink = false;
  bool reverse = false;  // stands for a background on a terminal without colours
  bool operator==(const CellStyle&) const = default;
};

// colours: 16, 8, or 0 for a terminal without colours. blink: bit 7 blinks (as after
// a BIOS reset) instead of brightening the background.
CellStyle StyleOfAttribute(uint8_t attribute, bool blink, int colours);

// The buffer as UTF-8 text, one string per row, every byte drawn as its glyph.
std::vector<std::string> RenderText(const VideoBuffer& buffer);

class Terminal : public Renderer {
 public:
  Terminal() = default;
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes over the terminal on standard input and output. False, with nothing
  // changed, when they are not a terminal or curses cannot start.
  bool Start();
  // Gives the terminal back as it was (cooked mode, cursor, normal screen, no mouse
  // reports). Safe to call at any time and more than once.
  void Stop();
  bool started() const { return screen_ != nullptr; }
  // Draws without colours whatever the terminal has (the setup program's -Mono):
  // attributes become normal, bright and reverse cells. Set before Start.
  void set_monochrome(bool on) { monochrome_ = on; }

  void Present(const VideoBuffer& buffer) override;
  void Suspend() override;
  void Resume() override;

  // Bit 7 of an attribute: blink (the default) or a bright background.
  void SetBlink(bool blink) override;
  // A blanked screen is dark with no cursor until it is unblanked.
  void SetBlanked(bool blanked) override;

  // Becomes readable when the terminal was resized: the key reader watches it and
  // presents the screen again (see TerminalKeyboard::WatchResize). -1 when stopped.
  int resize_fd() const { return resize_read_fd_; }

 private:
  void InstallResizeSignal();
  void RemoveResizeSignal();
  void TakeResize();
  void SetMouseReports(bool on);
  void SetUpColours();
  int PairOf(int foreground, int background);
  int TerminalRowOf(int row, const VideoBuffer& buffer) const;
  void DrawCell(int column, int row, const Cell& cell);
  void DrawTooSmallNote(const VideoBuffer& buffer);
  void PlaceCursor(const CursorState& cursor, const VideoBuffer& buffer);

  screen* screen_ = nullptr;
  bool suspended_ = false;
  bool mouse_ = false;
  bool monochrome_ = false;
  bool blink_ = true;
  bool blanked_ = false;
  bool full_redraw_ = true;
  bool too_small_shown_ = false;
  bool one_row_short_ = false;
  int colours_ = 0;
  std::vector<bool> pair_ready_;
  std::vector<Cell> shown_;
  int shown_columns_ = 0;
  int cursor_visibility_ = -1;
  int resize_read_fd_ = -1;
  int resize_write_fd_ = -1;
};

}  // namespace zpm
