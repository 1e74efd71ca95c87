// LINEMARK: puts one caller's entry into the BBS users-online file for batch files
// and door scripts.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "platform/process/clock.h"

namespace zpm {

// Runs the program with the words after its name, writing its console output to out.
// Every outcome, failures included, ends with errorlevel 0, which is returned.
int RunLinemark(std::span<const std::string> arguments, std::ostream& out, Clock& clock);

}  // namespace zpm
