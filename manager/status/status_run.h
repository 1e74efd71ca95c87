// What the status file tells about the run itself, beside what the screen shows:
// when it started and last polled, what it is doing, and when and why it ended.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace zpm {

inline constexpr const char* kActivityPolling = "polling";
inline constexpr const char* kActivityProgram = "running a program";
inline constexpr const char* kActivityEnded = "ended";

struct StatusRun {
  int pid = 0;
  std::time_t started = 0;
  std::optional<std::time_t> last_poll;
  std::string activity = kActivityPolling;
  std::optional<std::time_t> stopped;
  std::string end_reason;  // the exit message, or the run-time error's report
};

}  // namespace zpm
