// Whether the terminal on standard output can be driven full-screen at all.
#pragma once

#include <optional>
#include <string>

namespace zpm {

// When standard output is a terminal that curses cannot drive (TERM unset, unknown to
// terminfo, or "dumb"): the TERM value to name in the message ("(unset)" when unset).
// Nothing when output is not a terminal (the headless renderer serves then) or the
// terminal can be driven.
std::optional<std::string> UndrivableTerminal();

// True when standard output is a terminal but standard input is not (zpmcfg
// </dev/null): no key could ever reach a full-screen program.
bool TerminalWithoutKeyboard();

}  // namespace zpm
