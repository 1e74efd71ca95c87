// Typing into a program in tmux one key at a time: each key waits for the text it
// brings, so an Esc is never read together with the next key as an Alt combination.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/tmux_session.h"

namespace zpm::test {

// Sends key and expects the screen to show expect within the usual time-out.
void PressAndExpect(const TmuxSession& session, const std::string& key, std::string_view expect);

// One key by its tmux name, or a text typed as it stands, and what the screen shows
// once the program has taken it (empty: nothing to wait for, the next step follows
// in the same window), or with gone set, what it no longer shows.
struct KeyStep {
  std::string key;
  std::string expect;
  bool typed = false;
  bool gone = false;
};
inline KeyStep Typed(std::string text, std::string expect = "") {
  return KeyStep{std::move(text), std::move(expect), true};
}
inline KeyStep Gone(std::string key, std::string text) {
  return KeyStep{std::move(key), std::move(text), false, true};
}

// Runs the steps in order; false (with the failure reported) at the first screen that
// does not come, so a caller stops before its keys reach the wrong window.
bool PressSteps(const TmuxSession& session, const std::vector<KeyStep>& steps);

}  // namespace zpm::test
