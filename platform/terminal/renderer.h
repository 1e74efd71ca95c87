// Shows the text screen somewhere: on a terminal (ncurses) or nowhere (headless).
//
// Drawing code writes cells into a VideoBuffer only; whoever waits for a key asks the
// renderer to bring the display up to date first.
#pragma once

#include "platform/terminal/video_buffer.h"

namespace zpm {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Brings the display up to date with the buffer (cells and cursor).
  virtual void Present(const VideoBuffer& buffer) = 0;
  // Hands the terminal to a child program (cooked mode, normal screen) and takes it
  // back afterwards, redrawing everything on the next Present.
  virtual void Suspend() {}
  virtual void Resume() {}
  // Screen blanking: a blanked display is dark, without a cursor, until unblanked.
  virtual void SetBlanked(bool) {}
  // Bit 7 of an attribute: blink (true) or a bright background (false).
  virtual void SetBlink(bool) {}
};

// For tests and for runs without a terminal: the buffer is the display.
class HeadlessRenderer : public Renderer {
 public:
  void Present(const VideoBuffer&) override { ++presents_; }
  int presents() const { return presents_; }

 private:
  int presents_ = 0;
};

}  // namespace zpm
