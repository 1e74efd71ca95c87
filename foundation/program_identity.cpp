/*
 * Handles the arguments and the terminal check that come before a program's real work. Each
 * function only reports true or false and prints to the stream it is given; ending the program
 * stays with the caller.
 */
#include "foundation/program_identity.h"

#include "foundation/version.h"
#include "platform/terminal_check.h"

namespace zpm {

bool AnswerVersion(std::string_view program, const std::vector<std::string>& arguments,
                   std::ostream& out) {
  // A --version next to other arguments is not answered, whereas AsksForHelp accepts its option at
  // any position.
  if (arguments.size() != 1 || arguments[0] != "--version") return false;
  out << program << " " << kVersionText << "\n";
  return true;
}

bool AsksForHelp(std::span<const std::string> arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

bool RefuseUndrivableTerminal(std::string_view program, std::string_view what_it_shows,
                              std::ostream& out) {
  std::optional<std::string> term = UndrivableTerminal();
  if (!term) return false;
  out << program << " needs a full-screen terminal; TERM=" << *term << " cannot show "
      << what_it_shows << "\n";
  return true;
}

}  // namespace zpm
