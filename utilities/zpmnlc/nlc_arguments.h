// The command line of zpmnlc: [--nodelist DIR] [--inbound DIR]... [FILE]..., -h/--help
// and --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zpm {

struct NlcArguments {
  bool help = false;
  bool version = false;
  std::optional<std::string> nodelist_directory;
  std::vector<std::string> inbound_directories;
  std::vector<std::string> files;
};

// No value, with *error set, for a command line that cannot be used.
std::optional<NlcArguments> ParseNlcArguments(const std::vector<std::string>& arguments,
                                              std::string* error);

// The usage text, for -h and after a bad command line.
std::string NlcUsage();

}  // namespace zpm
