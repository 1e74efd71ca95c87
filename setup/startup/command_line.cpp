/*
 * Turns the program's parameters into a SetupOptions. A parameter that begins with "-" or "/" is
 * tested as a switch, any other as a command, and what matches nothing is passed over without a
 * message. When a switch for the configuration file is repeated, the last one counts.
 */
#include "setup/startup/command_line.h"

#include <algorithm>
#include <string_view>

#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr size_t kMaxParameters = 10;

// The keyword counts when the parameter starts with it.
bool Starts(std::string_view upper, std::string_view keyword) {
  return upper.substr(0, keyword.size()) == keyword;
}

void ApplySwitch(std::string_view parameter, SetupOptions& options) {
  // The capitals serve the comparison; the file name is cut from the parameter itself and so keeps
  // its case.
  const std::string upper = UpperAscii(parameter);
  std::string_view word = std::string_view(upper).substr(1);
  if (Starts(word, "CONFIG:")) {
    // 8 is the switch character plus the seven of "CONFIG:". With nothing after the colon the name
    // is empty, which counts as not given.
    options.config_file = std::string(parameter.substr(8));
  } else if (Starts(word, "C:")) {
    options.config_file = std::string(parameter.substr(3));
  } else if (Starts(word, "NOSHADOW")) {
    options.no_shadow = true;
  } else if (Starts(word, "NOTIMER")) {
    options.no_timer = true;
  } else if (Starts(word, "MONO")) {
    options.mono = true;
  } else if (word == "?") {
    options.usage = true;
  }
}

}  // namespace

SetupOptions ParseSetupCommandLine(const std::vector<std::string>& parameters) {
  SetupOptions options;
  const size_t count = std::min(parameters.size(), kMaxParameters);
  for (size_t i = 0; i < count; ++i) {
    const std::string& parameter = parameters[i];
    if (parameter.empty()) continue;
    if (parameter[0] == '-' || parameter[0] == '/') {
      ApplySwitch(parameter, options);
    } else if (parameter == "?") {
      options.usage = true;
    } else if (EqualsIgnoringCase(parameter, "IMPORT")) {
      options.import = true;
    }
  }
  return options;
}

}  // namespace zpm
