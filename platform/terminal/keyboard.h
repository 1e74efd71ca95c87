// Keys as the BIOS delivered them: a character and a scan code.
//
// An ordinary key has its character (and any scan code); an extended key (function
// keys, arrows, Alt combinations) has character 0 and the BIOS scan code, for example
// F1 = 3Bh, Shift-F1 = 54h, Alt-Q = 10h, Alt-F7 = 6Eh, Ctrl-PgUp = 84h.
#pragma once

#include <cstdint>
#include <optional>

namespace zpm {

struct KeyEvent {
  uint8_t character = 0;
  uint8_t scan = 0;
  bool extended() const { return character == 0; }
  bool operator==(const KeyEvent&) const = default;
};

// The mouse as the DOS driver reported it: text cell (0-based) and buttons.
struct MouseState {
  int column = 0;
  int row = 0;
  bool left = false;
  bool right = false;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key can be read without waiting.
  virtual bool KeyWaiting() = 0;
  // The next key; blocks until there is one.
  virtual KeyEvent ReadKey() = 0;
  // Blocks until input arrives, a signal comes or ms milliseconds have passed, never
  // less when nothing comes. This is how waiting loops give up their time slice, so
  // an idle program uses next to no CPU. A wait
  // also ends the trust of a pass's directory listings (DistrustDirectoryListings):
  // a loop waiting inside a poll for a semaphore must see what others do meanwhile.
  virtual void WaitForInput(int ms) = 0;
  // Drops every key that is waiting.
  virtual void Flush() {
    while (KeyWaiting()) ReadKey();
  }
  // The mouse, where there is one; no value otherwise.
  virtual std::optional<MouseState> Mouse() { return std::nullopt; }
};

}  // namespace zpm
