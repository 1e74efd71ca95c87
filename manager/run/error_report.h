// The text of ZPMGR.ERR, the report a run-time error leaves behind.
#pragma once

#include <string>
#include <vector>

#include "platform/process/clock.h"

namespace zpm {

// " due to a missing file." and the rest; ". The reason is unknown." for other codes.
std::string RunTimeErrorReason(int code);

// The lines of the report: headers, when and what happened, the lines of the log
// window that were not empty, and the advice.
std::vector<std::string> RunTimeErrorReport(const LocalTime& now, int code,
                                            const std::string& address,
                                            const std::vector<std::string>& log_window_lines);

}  // namespace zpm
