/*
 * Builds the usage text from a table of positions that count from 1. The title takes row 1, and
 * line n of the result is row n of the screen.
 */
#include "setup/startup/usage_text.h"

#include "foundation/run/version.h"

namespace zpm {
namespace {

struct UsageLine {
  int row;
  int column;
  const char* text;
};

// Rows must rise from entry to entry and start at 2 or later; otherwise the resize in
// SetupUsageLines would cut off lines already added.
constexpr UsageLine kUsage[] = {
    {4, 1, "Usage:"},
    {6, 3, "ZPMCFG [command] [switches]"},
    {7, 3, "zpmcfg [command] [switches]"},
    {8, 1, "Commands:"},
    {10, 3, "Import     Import configuration from ZenoPost"},
    {12, 1, "Switches:"},
    {14, 3, "-C:<file>  Use <file> as SETUP.MGR"},
    {15, 3, "-Mono      Force monochrome mode"},
    {16, 3, "-Noshadow  Disable box shadows"},
    {17, 3, "-Notimer   Disable \"Go-back\" timer"},
    {18, 3, "-h, --help Show this text"},
    {19, 3, "--version  Show the version"},
};

}  // namespace

std::string SetupTitle() { return "ZenoPost Task Manager SETUP " + std::string(kVersionText); }

std::vector<std::string> SetupUsageLines() {
  std::vector<std::string> lines{SetupTitle()};
  for (const UsageLine& line : kUsage) {
    // Fills the gap with empty lines: before row 4 the list grows from one line to three.
    lines.resize(static_cast<size_t>(line.row - 1));
    lines.push_back(std::string(static_cast<size_t>(line.column - 1), ' ') + line.text);
  }
  return lines;
}

}  // namespace zpm
