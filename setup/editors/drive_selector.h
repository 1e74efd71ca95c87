// The drive selector of a program entry: the drives whose free space is checked
// before the program runs, C..J in the first Check drives byte and O..V in the second.
#pragma once

#include <cstdint>
#include <string>

#include "setup/editors/item_window.h"
#include "setup/setup_session.h"

namespace zpm {

struct CheckDrives {
  uint8_t first = 0;   // bit k: drive C + k
  uint8_t second = 0;  // bit k: drive O + k
  bool operator==(const CheckDrives&) const = default;
};

// The selected drive letters without blanks ("CDO"), "Disabled" when none is.
std::string CheckDrivesText(CheckDrives drives);

// Selects the drive a program file is named on ("D:\UTIL\TOSS.EXE": D) when it is
// one of C..J or O..V.
void SelectProgramDrive(CheckDrives& drives, const std::string& program_file);

// Opens the selector over the editor window owner (dimmed meanwhile). Space toggles
// a drive, Enter stores the selection, Esc and the GoBackTimer leave it unchanged.
// The selector lists C..N and O..Z, but only the drives a byte holds can be marked.
void SelectCheckDrives(SetupSession& session, const WindowFrame& owner, CheckDrives& drives);

}  // namespace zpm
