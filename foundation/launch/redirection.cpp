/*
 * Cuts redirection operators and their file names out of an argument text one at a time, and
 * stores each name under input, output or error.
 */
#include "foundation/launch/redirection.h"

#include "foundation/launch/command_tail.h"

namespace zpm {

std::optional<Redirections> ParseRedirection(std::string& arguments) {
  Redirections result;
  for (size_t at = arguments.find_first_of("<>"); at != std::string::npos;
       at = arguments.find_first_of("<>")) {
    size_t pos = at + 1;
    std::optional<RedirectTarget>* stream = &result.input;
    if (arguments[at] == '>') {
      stream = &result.output;
      if (pos < arguments.size() && arguments[pos] == '&') {
        stream = &result.error;
        ++pos;
      }
    }
    RedirectTarget target;
    if (arguments[at] == '>' && pos < arguments.size() && arguments[pos] == '>') {
      target.append = true;
      ++pos;
    }
    while (pos < arguments.size() && (arguments[pos] == ' ' || arguments[pos] == '\t')) ++pos;
    size_t end = std::min(arguments.find_first_of(kNameDelimiters, pos), arguments.size());
    target.name = arguments.substr(pos, end - pos);
    // Removing everything from the operator to the end of the name lets the next search start at
    // the beginning again: "sort >>out" leaves "sort ", with the blank before the operator kept.
    arguments.erase(at, end - at);
    if (target.name.empty() || stream->has_value()) return std::nullopt;
    *stream = std::move(target);
  }
  return result;
}

}  // namespace zpm
