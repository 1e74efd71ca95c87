#include "platform/terminal_session.h"

#include <unistd.h>

namespace zpm {
namespace {

void RingBell() {
  if (::write(STDOUT_FILENO, "\a", 1) < 0) {
    // A bell that cannot ring is no reason to stop.
  }
}

}  // namespace

TerminalSession::TerminalSession(bool monochrome) : speaker_(RingBell) {
  terminal_.set_monochrome(monochrome);
  if (!terminal_.Start()) return;
  renderer_ = &terminal_;
  keyboard_.WatchResize(terminal_.resize_fd(), [this] { terminal_.Present(buffer_); });
}

}  // namespace zpm
