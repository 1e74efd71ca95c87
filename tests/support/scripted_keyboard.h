// A keyboard that plays a script of key events and pauses on a fake clock.
//
// Waiting for input with nothing to play advances the clock by the wait, so the
// dialogs' time-outs run out without sleeping. A dialog that keeps waiting long
// after the script has ended is a test fault: the keyboard then throws.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/terminal/keyboard.h"
#include "tests/support/fake_clock.h"

namespace zpm::test {

// A BIOS key by name: Enter, Esc, Tab, ShiftTab, Backspace, CtrlBackspace, CtrlT,
// CtrlY, CtrlZ, Left, Right, Up, Down, Home, End, PgUp, PgDn, Ins, Del, CtrlLeft,
// CtrlRight, F1..F10, AltZ. An unknown name throws std::invalid_argument.
KeyEvent NamedKey(std::string_view name);
// A typed character.
inline KeyEvent CharKey(char c) { return KeyEvent{static_cast<uint8_t>(c), 0}; }

class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(FakeClock& clock, long long idle_limit_ms = 60LL * 60 * 1000)
      : clock_(clock), idle_limit_ms_(idle_limit_ms) {}

  // Appends a script: characters stand for themselves, "{Name}" is a NamedKey and
  // "{wait:MS}" a pause of MS milliseconds before the next key arrives.
  ScriptedKeyboard& Type(std::string_view script);
  ScriptedKeyboard& Add(KeyEvent key);
  ScriptedKeyboard& Pause(long long ms);

  bool KeyWaiting() override;
  KeyEvent ReadKey() override;
  void WaitForInput(int ms) override;

  // Keys not yet read.
  int pending_keys() const;
  int waits() const { return waits_; }

 private:
  struct Step {
    bool is_key = true;
    KeyEvent key;
    long long pause_ms = 0;
  };
  void DropFinishedPauses();

  FakeClock& clock_;
  long long idle_limit_ms_;
  long long idle_ms_ = 0;
  int waits_ = 0;
  std::deque<Step> script_;
};

}  // namespace zpm::test
