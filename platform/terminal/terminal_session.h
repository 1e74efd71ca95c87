// What a full-screen program draws and reads keys with: the 80 x 25 cell buffer, the
// terminal on standard input and output (or the headless renderer when there is
// none), the key reader that follows resizes, the clock and the bell.
#pragma once

#include "platform/process/clock.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/video_buffer.h"

namespace zpm {

class TerminalSession {
 public:
  // monochrome: no colours whatever the terminal has.
  explicit TerminalSession(bool monochrome = false);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  SystemClock& clock() { return clock_; }
  VideoBuffer& buffer() { return buffer_; }
  Terminal& terminal() { return terminal_; }
  Renderer& renderer() { return *renderer_; }
  TerminalKeyboard& keyboard() { return keyboard_; }
  Speaker& speaker() { return speaker_; }

 private:
  SystemClock clock_;
  VideoBuffer buffer_{80, 25};
  Terminal terminal_;
  HeadlessRenderer headless_;
  TerminalKeyboard keyboard_;
  BellSpeaker speaker_;
  Renderer* renderer_ = &headless_;
};

}  // namespace zpm
