// Where a utility's output goes when "Output visible" is No: a file of its own in the
// manager's directory (ZPMOUT/<program>.LOG, the last 64 kB of its latest run), named
// in the log with the errorlevel, so a tosser's complaint on stderr is never lost.
#pragma once

#include <string>

#include "manager/context/manager_context.h"

namespace zpm {

// The output file for the program (its base name, as written, + ".LOG"), with the
// ZPMOUT directory made when missing; empty when it cannot be made.
std::string ProgramOutputFile(ManagerContext& context, const std::string& program);

// A log line with the program's errorlevel and where its output is; nothing for a run
// whose output had no file.
void LogProgramOutput(ManagerContext& context, const std::string& program, int errorlevel,
                      const std::string& output_file);

}  // namespace zpm
