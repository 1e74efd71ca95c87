// Runs every program the task manager starts for the user or the system, described
// by an ExternalProgram record, and coordinates with the mailer tasks around it
// through semaphore files.
#pragma once

#include "foundation/external_program.h"
#include "manager/manager_context.h"

namespace zpm {

// change_dir: run the program in its own directory. The record is not changed. The
// caller learns nothing of the outcome; failures are reported in the log window.
void RunExternalProgram(ManagerContext& context, bool change_dir, const ExternalProgram& program);

// "1,000,000 bytes free" as the disk-space message gives it: " kB free)" and so on.
std::string FreeSpaceText(int64_t free_bytes);

}  // namespace zpm
