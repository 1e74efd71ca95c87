// Redirection written into a DOS argument text: <in, >out, >>out (append), >&err and
// >&>err (append).
#pragma once

#include <optional>
#include <string>

namespace zpm {

struct RedirectTarget {
  std::string name;  // a DOS-style file name
  bool append = false;
};

struct Redirections {
  std::optional<RedirectTarget> input;
  std::optional<RedirectTarget> output;
  std::optional<RedirectTarget> error;
};

// Takes every operator and its file name out of arguments. No value when a file
// name is empty or a stream is redirected twice; arguments is then undefined.
std::optional<Redirections> ParseRedirection(std::string& arguments);

}  // namespace zpm
