// The environment a child program receives, changed without touching our own.
//
// Until the first change it does not exist: reads fall through to the process
// environment and children inherit that unchanged. The first change takes a copy of
// every NAME=value string, in order; later changes work on the copy only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zpm {

class ChildEnvironment {
 public:
  // The value of a variable (names compare without case); empty when absent.
  std::string GetChildEnv(std::string_view name) const;

  // text is NAME=value: replaces the entry of that name in place, removes it when
  // the value is empty, or appends a new one. The name is stored upper-cased. A text
  // without "=" or with an empty name is ignored.
  void SetChildEnv(std::string_view text);

  // True once SetChildEnv has taken the copy.
  bool created() const { return entries_.has_value(); }
  // The NAME=value strings in order; empty before the copy exists.
  const std::vector<std::string>& entries() const;

 private:
  std::optional<std::vector<std::string>> entries_;
};

}  // namespace zpm
