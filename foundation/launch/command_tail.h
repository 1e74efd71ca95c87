// The argument text of a DOS program is one command tail; a Linux child wants a
// vector of arguments. These helpers turn one into the other.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zpm {

struct Redirections;

// Characters that end a file name in a command tail. DOS also ended names at "/";
// here "/" separates directories, so it belongs to the name.
inline constexpr std::string_view kNameDelimiters = ";,=+\"[]|<> \t";

// Splits a command tail at blanks and tabs; double quotes group and are dropped.
std::vector<std::string> SplitCommandTail(std::string_view tail);

// True when the program's file name is that of a POSIX shell (sh, bash, dash ...).
bool IsPosixShell(std::string_view program);

// Single-quotes a word for a POSIX shell.
std::string ShellQuote(std::string_view word);

// The arguments (without argv[0]) for program with the command tail.
//
// For a POSIX shell, "/C <batch file> <arguments>" runs the batch file as a script:
// its host path, then its arguments split by the DOS rules and passed literally, so
// that "$", ";", "|", backquotes and the like in switches or expanded macros reach
// the script as text, as they reached a DOS batch file. Redirection among those
// arguments is taken out into *redirections when it is given (COMMAND.COM applied it
// too); no value when that redirection is malformed. Any other "/C command line"
// becomes "-c" and the line as one argument, a path at its start replaced by its
// quoted host path: that line is explicitly the shell's.
std::optional<std::vector<std::string>> ChildArguments(std::string_view program,
                                                       std::string_view tail,
                                                       Redirections* redirections = nullptr);

}  // namespace zpm
