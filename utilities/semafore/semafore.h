// SEMAFORE: creates or touches the semaphore files named on its command line.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "platform/process/clock.h"

namespace zpm {

// Runs the program with the words after its name, writing its console output to out.
// Each name keeps the case it was written in (an existing file is found whatever its
// case). An argument that starts with "-" and is no option (-h, --help, and "--",
// after which every argument is a name) is refused with the usage before any file is
// touched: errorlevel 1. Every other outcome, a file that cannot be made included,
// ends with errorlevel 0. The errorlevel is returned.
int RunSemafore(std::span<const std::string> arguments, std::ostream& out, const Clock& clock);

}  // namespace zpm
