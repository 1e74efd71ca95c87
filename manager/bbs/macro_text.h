// Macros in status templates and message texts: found without regard to the case of
// a..z, and replaced at their first occurrence only.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// The position of the first occurrence of what, ignoring the case of a..z.
size_t FindIgnoringCase(std::string_view text, std::string_view what);

// Replaces the first occurrence of macro by value; false when there is none.
bool ReplaceFirstIgnoringCase(std::string& text, std::string_view macro, std::string_view value);

}  // namespace zpm
