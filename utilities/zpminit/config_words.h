// Splitting a line of a peer's configuration file (binkd, crashmail) into
// words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zpm::init {

struct WordRules {
  char comment = '#';
  bool backslash_escapes = false;  // "\x" stands for x (binkd); else "\" is a character
};

// The words of line: runs of characters between blanks or tabs; double quotes
// group blanks into a word and are removed. A comment starts where a word could
// start and runs to the end of the line.
std::vector<std::string> SplitConfigWords(std::string_view line, const WordRules& rules);

// The lines of a text file (LF or CR LF), or no lines and false when it cannot
// be read or is not a plain file (a pipe would never end).
bool ReadTextLines(const std::string& host_path, std::vector<std::string>& lines);

// "cannot read <file>: <why>", the owner and the permission bits added when the
// system denies it, so that the sysop sees whose file it is.
std::string CannotRead(const std::string& host_path);

// True when a and b are equal ignoring the case of a..z.
bool SameKeyword(std::string_view a, std::string_view b);

}  // namespace zpm::init
