// The task manager's name as it shows it; the version is the suite's.
#pragma once

#include "foundation/run/version.h"

namespace zpm {

inline constexpr const char* kProductName = "ZenoPost Task Manager";
inline constexpr const char* kReleaseNote = "Linux edition";

}  // namespace zpm
