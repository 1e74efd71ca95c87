// Applies a FidoNet nodediff (FTS-0005: a copy of the old nodelist's first line, then
// the commands Ann add, Cnn copy and Dnn delete) to the old nodelist, writing the new
// one byte for byte as distributed: CR LF lines and a closing 1Ah.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zpm {

struct NodediffResult {
  bool ok = false;
  std::string problem;  // why the diff was refused
  // Refused for what it holds although made for the current list (its commands, the
  // CRC of what they make): it can never be applied. A diff for another list may fit
  // once the diffs before it have come; one that could not be read or written may
  // work next time.
  bool damaged = false;
  std::string first_line;  // of the new nodelist
  std::optional<int> day;  // from that first line
};

// Writes the new nodelist to output (created or truncated, synced). The diff is
// refused when its first line differs from the old nodelist's, when a command asks
// for lines that are not there, when a line is no command, or when the new text
// fails the CRC of its first line; output is removed then.
NodediffResult ApplyNodediff(std::string_view old_nodelist, std::string_view nodediff,
                             std::string_view output);

// The first line of a text file (without its line end); no value when it cannot
// be read.
std::optional<std::string> FirstLineOf(std::string_view file);

}  // namespace zpm
