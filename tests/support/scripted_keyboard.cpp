/*
 * Plays a queue of keys and pauses that Type, Add and Pause append to and ReadKey consumes from
 * the front. While a pause is in front, WaitForInput shortens it and moves the shared fake clock
 * by the same amount, so no real time passes. With the queue empty, waits add up in an idle total,
 * and exceeding the limit throws, which ends a ReadKey that would otherwise loop forever.
 */
#include "tests/support/scripted_keyboard.h"

#include <algorithm>
#include <string>

namespace zpm::test {

namespace {
struct Named {
  std::string_view name;
  KeyEvent key;
};
// Each key pairs a character code with a scan code. Keys without a character carry 0 first, so Tab
// {9, 0x0F} and ShiftTab {0, 0x0F} differ only in the character.
constexpr Named kNamedKeys[] = {
    {"Enter", {13, 0x1C}},   {"Esc", {27, 0x01}},      {"Tab", {9, 0x0F}},
    {"ShiftTab", {0, 0x0F}}, {"Backspace", {8, 0x0E}}, {"CtrlBackspace", {127, 0x0E}},
    {"CtrlT", {20, 0x14}},   {"CtrlY", {25, 0x15}},    {"CtrlZ", {26, 0x2C}},
    {"Left", {0, 0x4B}},     {"Right", {0, 0x4D}},     {"Up", {0, 0x48}},
    {"Down", {0, 0x50}},     {"Home", {0, 0x47}},      {"End", {0, 0x4F}},
    {"PgUp", {0, 0x49}},     {"PgDn", {0, 0x51}},      {"Ins", {0, 0x52}},
    {"Del", {0, 0x53}},      {"CtrlLeft", {0, 0x73}},  {"CtrlRight", {0, 0x74}},
    {"F1", {0, 0x3B}},       {"F2", {0, 0x3C}},        {"F3", {0, 0x3D}},
    {"F4", {0, 0x3E}},       {"F5", {0, 0x3F}},        {"F6", {0, 0x40}},
    {"F7", {0, 0x41}},       {"F8", {0, 0x42}},        {"F9", {0, 0x43}},
    {"F10", {0, 0x44}},      {"AltZ", {0, 0x2C}},
};
}  // namespace

KeyEvent NamedKey(std::string_view name) {
  for (const Named& entry : kNamedKeys) {
    if (entry.name == name) return entry.key;
  }
  throw std::invalid_argument("unknown key name: " + std::string(name));
}

ScriptedKeyboard& ScriptedKeyboard::Type(std::string_view script) {
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] != '{') {
      // A '}' outside a name is typed as itself, but '{' always opens a name here; to send one,
      // use Add(CharKey('{')).
      Add(CharKey(script[i++]));
      continue;
    }
    size_t close = script.find('}', i);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
    std::string_view name = script.substr(i + 1, close - i - 1);
    if (name.starts_with("wait:")) {
      // For "{wait:500}" the name is "wait:500", and skipping its first 5 characters leaves "500".
      // Text that is not a number makes stoll throw.
      Pause(std::stoll(std::string(name.substr(5))));
    } else {
      Add(NamedKey(name));
    }
    i = close + 1;
  }
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Add(KeyEvent key) {
  script_.push_back(Step{true, key, 0});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Pause(long long ms) {
  script_.push_back(Step{false, KeyEvent{}, ms});
  return *this;
}

void ScriptedKeyboard::DropFinishedPauses() {
  // Several used-up pauses in a row are dropped together, so a key behind them counts as waiting
  // at once.
  while (!script_.empty() && !script_.front().is_key && script_.front().pause_ms <= 0) {
    script_.pop_front();
  }
}

bool ScriptedKeyboard::KeyWaiting() {
  DropFinishedPauses();
  return !script_.empty() && script_.front().is_key;
}

KeyEvent ScriptedKeyboard::ReadKey() {
  while (!KeyWaiting()) WaitForInput(1000);
  KeyEvent key = script_.front().key;
  script_.pop_front();
  // Each key read restarts the idle total.
  idle_ms_ = 0;
  return key;
}

void ScriptedKeyboard::WaitForInput(int ms) {
  ++waits_;
  if (KeyWaiting() || ms <= 0) return;
  long long step = ms;
  if (!script_.empty()) {
    // KeyWaiting has just dropped finished pauses, so the front is a pause with time left. The
    // wait ends with it: 300 ms left and a wait of 1000 advance the clock by 300.
    step = std::min<long long>(ms, script_.front().pause_ms);
    script_.front().pause_ms -= step;
  } else {
    idle_ms_ += step;
    if (idle_ms_ > idle_limit_ms_) throw std::runtime_error("key script exhausted");
  }
  clock_.Advance(step);
}

int ScriptedKeyboard::pending_keys() const {
  return static_cast<int>(
      std::count_if(script_.begin(), script_.end(), [](const Step& s) { return s.is_key; }));
}

}  // namespace zpm::test
