// The program's name and version as it shows them.
#pragma once

namespace zpm {

inline constexpr const char* kProductName = "ZenoPost Task Manager";
inline constexpr const char* kVersion = "1.00.SW";
inline constexpr const char* kReleaseNote = "Linux edition";

}  // namespace zpm
