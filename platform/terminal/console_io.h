// The terminal outside the screen renderer: whether standard output is one, text
// written straight to it while a child program owns it, a one-key prompt there, and
// the bell.
#pragma once

#include <string_view>

namespace zpm {

bool StandardOutputIsTerminal();

// Writes all of text to standard output (a write cut short by a signal goes on).
void WriteToStandardOutput(std::string_view text);

// Shows the prompt on a new line below what is on the terminal and waits for one key,
// read without echo; what else the key sent is dropped. A signal ends the wait as a
// key does. Does nothing when standard input is not a terminal.
void PromptForKey(std::string_view prompt);

// Rings the terminal bell; a bell that cannot ring is no reason to stop.
void RingBell();

}  // namespace zpm
