/*
 * Handles what a program settles at start-up: version, banner, help and whether the terminal will
 * do. The functions keep no state, and those returning bool leave ending the program to the
 * caller.
 */
#include "foundation/run/program_identity.h"

#include "foundation/run/version.h"
#include "platform/terminal/terminal_check.h"

namespace zpm {

bool AnswerVersion(std::string_view program, const std::vector<std::string>& arguments,
                   std::ostream& out) {
  // The size test comes first, so arguments[0] is not read from an empty list.
  if (arguments.size() != 1 || arguments[0] != "--version") return false;
  out << program << " " << kVersionText << "\n";
  return true;
}

std::string UtilityBanner(std::string_view name) {
  return std::string(name) + " - Part of ZenoPost Manager Utility Series\nVersion " +
         std::string(kVersionText) + " - freely distributable\n\n";
}

bool AsksForHelp(std::span<const std::string> arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

bool RefuseUndrivableTerminal(std::string_view program, std::string_view what_it_shows,
                              std::ostream& out) {
  if (std::optional<std::string> term = UndrivableTerminal()) {
    out << program << " needs a full-screen terminal; TERM=" << *term << " cannot show "
        << what_it_shows << "\n";
    return true;
  }
  // Reached only when TERM raised no objection, so a refusal prints one line, not two.
  if (TerminalWithoutKeyboard()) {
    out << program << " needs a full-screen terminal; standard input is not one\n";
    return true;
  }
  return false;
}

}  // namespace zpm
