/*
 * Asks isatty, TERM and terminfo whether curses can run on standard output.
 */
#include "platform/terminal/terminal_check.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include <curses.h>
#include <term.h>

namespace zpm {

std::optional<std::string> UndrivableTerminal() {
  if (!isatty(STDOUT_FILENO)) return std::nullopt;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return std::string("(unset)");
  if (std::string_view(term) == "dumb") return std::string(term);
  // With an error pointer setupterm returns on failure; given null it would print a message and
  // end the program.
  int error = 0;
  // Asks terminfo only: nothing is sent to the terminal.
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return std::string(term);
  // Frees the entry setupterm has just loaded.
  del_curterm(cur_term);
  return std::nullopt;
}

bool TerminalWithoutKeyboard() { return isatty(STDOUT_FILENO) && !isatty(STDIN_FILENO); }

}  // namespace zpm
