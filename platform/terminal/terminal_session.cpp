/*
 * Tries the terminal first and keeps the headless renderer, with no resize watch, when Start
 * fails.
 */
#include "platform/terminal/terminal_session.h"

#include "platform/terminal/console_io.h"

namespace zpm {

TerminalSession::TerminalSession(bool monochrome) : speaker_(RingBell) {
  terminal_.set_monochrome(monochrome);
  if (!terminal_.Start()) return;
  renderer_ = &terminal_;
  keyboard_.WatchResize(terminal_.resize_fd(), [this] { terminal_.Present(buffer_); });
}

}  // namespace zpm
