// The editor of one ExternalProgram entry of the External utilities screen.
#pragma once

#include <string_view>

#include "foundation/config_record.h"
#include "setup/screens/screen_item.h"

namespace zpm {

// The editor's table, titled with the entry's label, over an ExternalProgram record.
ScreenDef ProgramEntryScreen(std::string_view label);

// Edits the entry at slot of the configuration; the edits are kept when it closes.
void EditProgramEntry(SetupSession& session, ProgramSlot slot, std::string_view label,
                      const WindowFrame& parent);

// "TOSS.SEM" for "D:\UTIL\TOSS.EXE": the proposal for an empty Create semaphore.
std::string ProposedSemaphore(std::string_view program_file);

}  // namespace zpm
