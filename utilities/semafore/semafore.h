// SEMAFORE: creates or touches the semaphore files named on its command line.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "platform/clock.h"

namespace zpm {

// Runs the program with the words after its name, writing its console output to out.
// Every outcome, failures included, ends with errorlevel 0, which is returned.
int RunSemafore(std::span<const std::string> arguments, std::ostream& out, const Clock& clock);

}  // namespace zpm
