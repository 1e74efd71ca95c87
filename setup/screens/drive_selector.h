// The drives whose free space a program entry checks: C..N and O..Z on screen, of
// which C..J and O..V can be stored (eight bits in each Check drives byte).
#pragma once

#include "foundation/field_record.h"
#include "setup/setup_session.h"

namespace zpm {

// Enter stores the marks in the program entry's Check drives bytes; Esc (or the
// GoBackTimer) leaves them as they were.
void SelectDrives(SetupSession& session, FieldRecord& program);

// The marked drives as letters ("CDO"), in the order C..J, O..V.
std::string CheckDriveLetters(const FieldRecord& program);
// Marks the drive when it is storable; false when it is not.
bool MarkDrive(FieldRecord& program, char drive);

}  // namespace zpm
