/*
 * Passes the file names of a command line to CreateOrTouch. ReadArguments first sorts all the
 * words into names, a help flag and a refused option, and RunSemafore then decides in a fixed
 * order: refusal, usage, and last the names one by one.
 */
#include "utilities/semafore/semafore.h"

#include <vector>

#include "foundation/run/program_identity.h"
#include "platform/files/dos_path.h"
#include "utilities/semafore/semaphore_touch.h"

namespace zpm {
namespace {

constexpr const char* kUsage[] = {
    "Usage: SEMAFORE <filespec>",
    "       semafore [--] <filespec>...",
    "",
    "Creates each file, or sets the first file that matches it to the present time.",
    "   --           the names that follow may start with \"-\"",
    "   -h, --help   Show this text",
    "   --version    Show the version",
};

// The command line: file specifications, and the few options before "--".
struct SemaforeArguments {
  std::vector<std::string> names;
  bool help = false;
  std::string refused;  // the first argument that looks like an option and is none
};

SemaforeArguments ReadArguments(std::span<const std::string> arguments) {
  SemaforeArguments parsed;
  bool options_end = false;
  for (const std::string& argument : arguments) {
    // After "--" each word is a name, even another "--": "a -- -b --" gives the names "a", "-b"
    // and "--". A lone "-" before it is refused.
    if (options_end || !argument.starts_with('-')) {
      parsed.names.push_back(argument);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "-h" || argument == "--help") {
      parsed.help = true;
    } else if (parsed.refused.empty()) {
      parsed.refused = argument;
    }
  }
  return parsed;
}

void WriteUsage(std::ostream& out) {
  for (const char* line : kUsage) out << line << '\n';
}

}  // namespace

int RunSemafore(std::span<const std::string> arguments, std::ostream& out, const Clock& clock) {
  out << UtilityBanner("SEMAFORE");
  SemaforeArguments parsed = ReadArguments(arguments);
  // Tested before help, so "-x --help" still returns 1.
  if (!parsed.refused.empty()) {
    out << "'" << parsed.refused
        << "' is no option; a name that starts with \"-\" follows \"--\"\n\n";
    WriteUsage(out);
    return 1;
  }
  // Help wins over names: with both present no file is touched.
  if (parsed.names.empty() || parsed.help) {
    WriteUsage(out);
    return 0;
  }
  for (const std::string& name : parsed.names) {
    out << "Processing '" << HostPath(name) << "' ...\n";
    TouchOutcome outcome = CreateOrTouch(name, clock);
    // A failure is reported and the loop goes on with the next name.
    if (outcome.result == TouchResult::kFailed) out << outcome.message << '\n';
  }
  return 0;
}

}  // namespace zpm
