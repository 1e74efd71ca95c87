// What every program of the suite answers before it does anything else: --version with
// its own name and the suite's version, --help, and the one-line refusal of a terminal
// it cannot drive.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zpm {

// True (after printing "<program> <version>") when the only argument is --version.
bool AnswerVersion(std::string_view program, const std::vector<std::string>& arguments,
                   std::ostream& out);

// The three lines every utility starts with: "<NAME> - Part of ZenoPost Manager Utility
// Series", the version line and an empty line.
std::string UtilityBanner(std::string_view name);

// True when an argument is --help or -h: the program then shows its usage and does
// nothing else (a file named "--help" is never what was meant).
bool AsksForHelp(std::span<const std::string> arguments);

// True (after printing one line naming the program, what is wrong and what it cannot
// show) when standard output is a terminal that cannot be driven: TERM names no
// terminal curses can drive, or standard input is no terminal to read keys from. The
// caller then ends with errorlevel 1 before it changes any file. With standard output
// not a terminal the headless renderer serves and nothing is refused.
bool RefuseUndrivableTerminal(std::string_view program, std::string_view what_it_shows,
                              std::ostream& out);

}  // namespace zpm
