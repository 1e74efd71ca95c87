// What the program does when a run-time error ends it: the message on screen, the
// log line, the fatal-error signal and ZPMGR.ERR in the manager directory.
#pragma once

#include <string>
#include <vector>

#include "manager/context/manager_context.h"

namespace zpm {

// "! Run-time error 101 at 1A2B:0042"
std::string RunTimeErrorMessage(int code, const std::string& address);

// Logs the error, sounds the signal and writes ZPMGR.ERR with the log window's lines.
// Returns the message to show after the screen is given back.
std::string ReportRunTimeError(ManagerContext& context, int code, const std::string& address,
                               const std::vector<std::string>& log_window_lines);

}  // namespace zpm
