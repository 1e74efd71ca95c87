// Turns the bytes a terminal sends for keys and mouse actions into BIOS key events.
//
// Understands the sequences of xterm and its relatives (tmux, screen, VTE, kitty,
// rxvt), of VT220s and of the Linux console: F1..F12 with Shift, Ctrl and Alt, the
// cursor and editing keys with modifiers, Alt+key as ESC and the key, CSI-u keys,
// xterm mouse reports (SGR and the older X10 form), typed UTF-8 (converted to CP437).
// Unknown or malformed sequences are swallowed whole, never typed as characters.
//
// It is incremental: bytes may arrive in any pieces. When the bytes so far could still
// be the start of a sequence (a lone ESC above all), the decoder waits; the reader
// calls Expire when no more bytes came within its escape timeout.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/terminal/keyboard.h"

namespace zpm {

struct MouseEvent {
  enum class Action { kPress, kRelease, kMove, kWheelUp, kWheelDown };
  Action action = Action::kPress;
  int button = 0;  // 0 left, 1 middle, 2 right; meaningless for wheel and plain moves
  int column = 0;  // text cell, 0-based
  int row = 0;
  bool operator==(const MouseEvent&) const = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent>;

// What a mouse action means as a key: left click Enter, right click Esc, the wheel
// Up and Down. Moves, releases and the middle button mean nothing.
std::optional<KeyEvent> KeyOfMouse(const MouseEvent& mouse);

class KeyDecoder {
 public:
  void Feed(std::string_view bytes);
  // True while undecoded bytes wait for the rest of a possible sequence.
  bool Pending() const { return !buffer_.empty(); }
  // No more bytes came in time: what is pending is taken as it stands (a lone ESC is
  // the Esc key, ESC and a letter Alt and the letter, a cut-off sequence is dropped).
  void Expire();
  // The next decoded event, oldest first.
  std::optional<InputEvent> Next();

 private:
  void Decode(bool at_end);

  std::string buffer_;
  std::deque<InputEvent> events_;
};

}  // namespace zpm
