// What the task manager's status file and its readers agree on: the file's name in
// the manager directory, the format number, the names of the node states, the poll
// period and how old a last poll may be before a reader stops trusting the file; and
// where zpmweb, which serves it, listens and keeps its token (zpminit writes it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zpm::status_file {

// In the manager directory; replaced whole (never written in place).
inline constexpr std::string_view kFileName = "ZPMSTAT.JSON";
// Raised when a field changes meaning or goes away; new fields keep it.
inline constexpr int kFormat = 1;

// The seconds between two polls of the task manager's main loop.
inline constexpr int kPollSeconds = 2;
// A manager whose last poll is older than three poll periods and a margin has stopped
// polling: it is busy outside its loop (a program runs, it sleeps) or hung.
inline constexpr int kStaleSeconds = 3 * kPollSeconds + 4;

// The node states by their codes 0..6, as the file names them.
inline constexpr std::array<std::string_view, 7> kNodeStateNames = {
    "inactive", "waiting", "bbs_caller", "mail_session", "frozen", "terminal", "rule_status"};

inline std::string_view NodeStateName(uint8_t code) {
  return code < kNodeStateNames.size() ? kNodeStateNames[code] : "unknown";
}

// zpmweb's port when its command line names none, and its token file in the manager
// directory (readable by its owner only).
inline constexpr int kWebPort = 8480;
inline constexpr std::string_view kWebTokenFileName = "ZPMWEB.KEY";
// The token's length in random bytes (written as twice as many hexadecimal digits).
inline constexpr size_t kWebTokenBytes = 32;

}  // namespace zpm::status_file
