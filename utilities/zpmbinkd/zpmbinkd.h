// The program zpmbinkd: its command line, the setup it reads, and its two ways of
// running: following binkd's log until it is asked to stop, or reading one log to
// its end (--once).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zpm {

// Runs zpmbinkd and returns its errorlevel (0 ended on request or --once done, 1 a
// configuration or the log could not be used, 2 a bad command line). It follows the
// log until stop_requested() holds; a stop signal must interrupt its waits (the
// handler is installed without SA_RESTART).
int RunZpmbinkd(const std::vector<std::string>& arguments, std::ostream& out,
                const std::function<bool()>& stop_requested);

}  // namespace zpm
