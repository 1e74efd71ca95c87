// Splitting a line of a peer's configuration file (binkd, crashmail) into
// words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zpm {

struct WordRules {
  char comment = '#';
  bool backslash_escapes = false;  // "\x" stands for x (binkd); else "\" is a character
};

// The words of line: runs of characters between blanks or tabs; double quotes
// group blanks into a word and are removed. A comment starts where a word could
// start and runs to the end of the line.
std::vector<std::string> SplitConfigWords(std::string_view line, const WordRules& rules);

// The most a peer's configuration file may hold, and its longest line: binkd's and
// crashmail's own files are a few kilobytes of short lines.
inline constexpr size_t kMaxConfigFileBytes = size_t{1} << 20;
inline constexpr size_t kMaxConfigLineLength = 4096;

// The lines of a text file (LF or CR LF). False, with no lines and the reason in
// error, when it cannot be read ("cannot read <file>: <why>", with the owner and mode
// of a file the system denies), is no regular file, or is
// longer than kMaxConfigFileBytes or has a line longer than kMaxConfigLineLength.
bool ReadTextLines(const std::string& host_path, std::vector<std::string>& lines,
                   std::string& error);

// True when a and b are equal ignoring the case of a..z.
bool SameKeyword(std::string_view a, std::string_view b);

}  // namespace zpm
