// Environment variables as DOS programs saw them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zpm {

// The value of a variable: the exact name first, then the first name that differs
// only in the case of a..z. Empty when unset.
std::string GetEnv(std::string_view name);
bool HasEnv(std::string_view name);

// This process's variables as NAME=value strings, in the host's order (entries
// without '=' left out).
std::vector<std::string> ProcessEnvironment();

// Sets (or, with an empty value, removes) a variable of this process.
void SetEnv(std::string_view name, std::string_view value);

// DOS always had COMSPEC; where it is not set, it becomes /bin/sh.
void EnsureComspec();

}  // namespace zpm
