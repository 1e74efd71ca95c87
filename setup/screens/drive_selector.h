// The drives whose free space a program entry checks: C..N and O..Z on screen, of
// which C..J and O..V can be stored (eight bits in each Check drives byte).
#pragma once

#include "foundation/records/field_record.h"
#include "setup/session/setup_session.h"

namespace zpm {

// Space marks a drive, Enter stores the marks in the program entry's Check drives
// bytes; Esc (or the GoBackTimer) leaves them as they were. The screen behind it is
// shown inactive by its caller.
void SelectDrives(SetupSession& session, FieldRecord& program);

}  // namespace zpm
