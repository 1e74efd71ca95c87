#include "platform/terminal/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/directory_cache.h"

namespace zpm {

int DefaultEscapeTimeout() {
  const char* text = std::getenv("ESCDELAY");
  if (text && *text) {
    char* end = nullptr;
    long ms = std::strtol(text, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 5000) return static_cast<int>(ms);
  }
  return 50;
}

TerminalKeyboard::TerminalKeyboard(int input_fd, int escape_timeout_ms)
    : fd_(input_fd), escape_timeout_ms_(escape_timeout_ms) {}

void TerminalKeyboard::WatchResize(int fd, std::function<void()> on_ready) {
  resize_fd_ = fd;
  on_resize_ = std::move(on_ready);
}

bool TerminalKeyboard::KeyWaiting() {
  if (keys_.empty()) Pump(0);
  ExpireIfDue();
  return !keys_.empty();
}

KeyEvent TerminalKeyboard::ReadKey() {
  while (keys_.empty()) {
    // A pending ESC waits only for the rest of its sequence, not for ever.
    Pump(decoder_.Pending() ? EscapeRemainingMs() : -1);
    ExpireIfDue();
  }
  KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

void TerminalKeyboard::WaitForInput(int ms) {
  // A wait inside a pass (a loop waiting for a semaphore) must see other programs.
  DistrustDirectoryListings();
  if (!keys_.empty()) return;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
  while (keys_.empty()) {
    // What is left, rounded up: a wait cut to 0 ms would end at once, and a caller
    // that waits for a moment a fraction of a millisecond away would only spin.
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) break;
    int wait = static_cast<int>(left);
    if (decoder_.Pending()) wait = std::min(wait, EscapeRemainingMs());
    errno = 0;
    bool arrived = Pump(wait);
    ExpireIfDue();
    if (arrived && !decoder_.Pending()) break;  // input (or a resize) came
    if (!arrived && errno == EINTR) break;      // a signal: the caller looks at it now
  }
}

bool TerminalKeyboard::Pump(int timeout_ms) {
  pollfd fds[2] = {{closed_ ? -1 : fd_, POLLIN, 0}, {resize_fd_, POLLIN, 0}};
  int result = poll(fds, 2, timeout_ms);
  if (result <= 0) return false;  // timeout, or a signal: the caller looks again
  bool arrived = false;
  if (fds[1].revents & POLLIN) {
    char bytes[64];
    while (read(resize_fd_, bytes, sizeof bytes) > 0) {
    }
    if (on_resize_) on_resize_();
    arrived = true;
  }
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    ReadAvailable();
    arrived = true;
  }
  return arrived;
}

void TerminalKeyboard::ReadAvailable() {
  char bytes[256];
  ssize_t n = read(fd_, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    closed_ = true;
    return;
  }
  last_byte_ = std::chrono::steady_clock::now();
  decoder_.Feed(std::string_view(bytes, static_cast<size_t>(n)));
  Collect();
}

int TerminalKeyboard::EscapeRemainingMs() const {
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - last_byte_)
                    .count();
  return waited >= escape_timeout_ms_ ? 0 : escape_timeout_ms_ - static_cast<int>(waited);
}

void TerminalKeyboard::ExpireIfDue() {
  if (!decoder_.Pending() || EscapeRemainingMs() > 0) return;
  decoder_.Expire();
  Collect();
}

void TerminalKeyboard::Collect() {
  while (auto event = decoder_.Next()) {
    if (const auto* key = std::get_if<KeyEvent>(&*event)) {
      keys_.push_back(*key);
      continue;
    }
    const auto& mouse = std::get<MouseEvent>(*event);
    MouseState state = mouse_.value_or(MouseState{});
    state.column = mouse.column;
    state.row = mouse.row;
    bool pressed = mouse.action == MouseEvent::Action::kPress;
    if (pressed || mouse.action == MouseEvent::Action::kRelease) {
      if (mouse.button == 0) state.left = pressed;
      if (mouse.button == 2) state.right = pressed;
      if (mouse.button == 3) state.left = state.right = false;  // X10: some button let go
    }
    mouse_ = state;
    if (auto key = KeyOfMouse(mouse)) keys_.push_back(*key);
  }
}

}  // namespace zpm
