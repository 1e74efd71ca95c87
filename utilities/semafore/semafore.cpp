/*
 * Prints the banner, then passes each argument in turn to CreateOrTouch. A failure is printed and
 * the loop goes on, so one bad name does not stop the rest.
 */
#include "utilities/semafore/semafore.h"

#include "foundation/program_identity.h"
#include "platform/dos_path.h"
#include "utilities/semafore/semaphore_touch.h"

namespace zpm {

int RunSemafore(std::span<const std::string> arguments, std::ostream& out, const Clock& clock) {
  out << "SEMAFORE - Part of ZenoPost Manager Utility Series\n"
      << "Version 1.0.0 - freely distributable\n"
      << "\n";
  if (arguments.empty() || AsksForHelp(arguments)) {
    out << "Usage: SEMAFORE <filespec>\n";
    return 0;
  }
  for (const std::string& argument : arguments) {
    // The upper-cased name is both shown and used: "mail.now" becomes MAIL.NOW.
    std::string spec = UpperAscii(argument);
    out << "Processing '" << spec << "' ...\n";
    TouchOutcome outcome = CreateOrTouch(spec, clock);
    if (outcome.result == TouchResult::kFailed) out << outcome.message << '\n';
  }
  return 0;
}

}  // namespace zpm
