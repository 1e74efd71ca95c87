// The version of the suite, as the banners, the log and the reports show it.
#pragma once

#include <string_view>

namespace zpm {

inline constexpr std::string_view kVersionText = "1.00.SW";

}  // namespace zpm
