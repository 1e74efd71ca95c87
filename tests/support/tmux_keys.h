// Typing into a program in tmux one key at a time: each key waits for the text it
// brings, so an Esc is never read together with the next key as an Alt combination.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/tmux_session.h"

namespace zpm::test {

// Sends key and expects the screen to show expect within the usual time-out.
void PressAndExpect(const TmuxSession& session, const std::string& key, std::string_view expect);

}  // namespace zpm::test
