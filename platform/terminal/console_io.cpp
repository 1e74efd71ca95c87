/*
 * Talks to the terminal through bare system calls, past stdio's buffers, and changes its input
 * mode just for one key press.
 */
#include "platform/terminal/console_io.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zpm {

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

void WriteToStandardOutput(std::string_view text) {
  while (!text.empty()) {
    ssize_t done = write(STDOUT_FILENO, text.data(), text.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text.remove_prefix(static_cast<size_t>(done));
  }
}

void PromptForKey(std::string_view prompt) {
  if (!isatty(STDIN_FILENO)) return;
  std::string text = "\r\n" + std::string(prompt);
  if (write(STDOUT_FILENO, text.data(), text.size()) < 0) return;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  // Without ICANON the read returns at the first byte instead of at Enter.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char byte = 0;
  if (read(STDIN_FILENO, &byte, 1) < 0) byte = 0;
  // A cursor key sends several bytes; what is left of them must go before the old mode returns, or
  // the next reader gets them as typing.
  tcflush(STDIN_FILENO, TCIFLUSH);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void RingBell() {
  if (::write(STDOUT_FILENO, "\a", 1) < 0) {
    // Nothing to do: the bell is a courtesy.
  }
}

}  // namespace zpm
