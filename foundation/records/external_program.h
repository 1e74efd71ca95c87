// ExternalProgram: the 289-byte description of a program the task manager starts
// (external utilities, function keys, rule actions).
#pragma once

#include <string>

#include "foundation/records/field_record.h"

namespace zpm {

constexpr size_t kExternalProgramSize = 289;

namespace program_field {
inline constexpr StringField kProgramTitle{0, 35};
inline constexpr StringField kProgramFile{36, 50};
inline constexpr StringField kSwitches{87, 50};
// Function keys only: 0 Disabled, 1 XMS, 2 EMS, 3 Disk, 4 Anywhere.
inline constexpr ByteField kSwap{138};
inline constexpr ByteField kFlags{139};
inline constexpr ByteFlagField kNewTask{139, 0};
inline constexpr ByteFlagField kDisableRescan{139, 1};
inline constexpr ByteFlagField kFreezeZenoPost{139, 2};
inline constexpr ByteFlagField kPauseExecution{139, 3};
inline constexpr WordField kMemory{140};
// Bit k selects drive C + k in the first byte, drive O + k in the second.
inline constexpr ByteField kCheckDrivesFirst{142};
inline constexpr ByteField kCheckDrivesSecond{143};
inline constexpr LongField kMinimumDiskspace{144};  // kB, 0 = Disabled
inline constexpr StringField kCreateSemaphore{148, 12};
}  // namespace program_field

// The drives whose free space is checked, as letters: C..J of the first Check drives
// byte, then O..V of the second ("CDO"); empty when none is.
std::string CheckDriveLetters(const FieldRecord& program);
// Sets the drive's bit; false for a drive that has none (A, B, K..N, W..Z).
bool MarkCheckDrive(FieldRecord& program, char drive);

class ExternalProgram : public FieldRecord {
 public:
  ExternalProgram() : FieldRecord(kExternalProgramSize) {}
  explicit ExternalProgram(ByteRecord bytes) : FieldRecord(std::move(bytes)) {}
  explicit ExternalProgram(FieldRecord fields) : FieldRecord(std::move(fields)) {}

  // False when "Program file" holds nothing but blanks, zero bytes and FFh: the entry
  // names no program.
  bool HasProgramFile() const;
};

}  // namespace zpm
