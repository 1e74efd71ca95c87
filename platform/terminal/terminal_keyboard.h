// The keyboard (and mouse) of a terminal: reads the terminal's bytes itself and
// decodes them with a KeyDecoder into BIOS key events.
//
// Mouse clicks and the wheel arrive as keys (left click Enter, right click Esc, wheel
// Up and Down); Mouse() tells where the pointer was last and which buttons are held,
// for information only: callers must not turn it into keys a second time.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/keyboard.h"

namespace zpm {

// How long an ESC waits for the rest of a sequence: ESCDELAY (milliseconds) as
// curses programs know it, else 50.
int DefaultEscapeTimeout();

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(int input_fd = 0, int escape_timeout_ms = DefaultEscapeTimeout());

  bool KeyWaiting() override;
  KeyEvent ReadKey() override;
  void WaitForInput(int ms) override;
  std::optional<MouseState> Mouse() override { return mouse_; }

  // While waiting, also watches fd (Terminal::resize_fd) and calls on_ready when it
  // becomes readable, after draining it; a wait then returns early.
  void WatchResize(int fd, std::function<void()> on_ready);

  // The input has ended (the terminal went away). Waits still block for their time;
  // ReadKey blocks until the hangup signal ends the program.
  bool closed() const { return closed_; }

 private:
  // Waits up to timeout_ms (-1: no limit) for bytes or a resize and decodes what
  // came. True when something arrived.
  bool Pump(int timeout_ms);
  void ReadAvailable();
  void ExpireIfDue();
  int EscapeRemainingMs() const;
  void Collect();

  int fd_;
  int escape_timeout_ms_;
  KeyDecoder decoder_;
  std::deque<KeyEvent> keys_;
  std::optional<MouseState> mouse_;
  std::chrono::steady_clock::time_point last_byte_;
  bool closed_ = false;
  int resize_fd_ = -1;
  std::function<void()> on_resize_;
};

}  // namespace zpm
