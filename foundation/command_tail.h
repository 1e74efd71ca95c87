// The argument text of a DOS program is one command tail; a Linux child wants a
// vector of arguments. These helpers turn one into the other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zpm {

// Characters that end a file name in a command tail. DOS also ended names at "/";
// here "/" separates directories, so it belongs to the name.
inline constexpr std::string_view kNameDelimiters = ";,=+\"[]|<> \t";

// Splits a command tail at blanks and tabs; double quotes group and are dropped.
std::vector<std::string> SplitCommandTail(std::string_view tail);

// True when the program's file name is that of a POSIX shell (sh, bash, dash ...).
bool IsPosixShell(std::string_view program);

// Single-quotes a word for a POSIX shell.
std::string ShellQuote(std::string_view word);

// The arguments (without argv[0]) for program with the command tail. For a POSIX
// shell the DOS form "/C command line" becomes "-c" and the command line as one
// argument; a batch file or a path at its start is replaced by its quoted host path
// (run through the shell itself when the file is not executable).
std::vector<std::string> ChildArguments(std::string_view program, std::string_view tail);

}  // namespace zpm
