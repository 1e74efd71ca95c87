// Directory names as the setup program stores them: ending in a separator.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// The name with a separator appended unless it is empty or ends in one: "/" for a
// host name written with "/" only, "\" otherwise (C:\MAIL becomes C:\MAIL\).
std::string WithTrailingSeparator(std::string_view directory);

}  // namespace zpm
