/*
 * Turns the two bytes of drive bits into letters and sets single bits from a letter, both through
 * one table that pairs each byte with its first drive.
 */
#include "foundation/records/external_program.h"

#include "foundation/text/text_trim.h"

namespace zpm {
namespace {

constexpr int kDrivesPerByte = 8;

struct DriveBytes {
  ByteField field;
  char first;
};
constexpr DriveBytes kDriveBytes[] = {{program_field::kCheckDrivesFirst, 'C'},
                                      {program_field::kCheckDrivesSecond, 'O'}};

}  // namespace

std::string CheckDriveLetters(const FieldRecord& program) {
  std::string letters;
  for (const DriveBytes& bytes : kDriveBytes) {
    const uint8_t bits = program.Get(bytes.field);
    for (int bit = 0; bit < kDrivesPerByte; ++bit) {
      if ((bits >> bit) & 1) letters += static_cast<char>(bytes.first + bit);
    }
  }
  return letters;
}

bool MarkCheckDrive(FieldRecord& program, char drive) {
  for (const DriveBytes& bytes : kDriveBytes) {
    // 'P' gives 13 for the first byte, out of range, then bit 1 of the second. 'L' gives 9 and
    // then -3, so it has no bit. Lower-case letters match neither byte.
    const int bit = drive - bytes.first;
    if (bit < 0 || bit >= kDrivesPerByte) continue;
    program.Set(bytes.field, static_cast<uint8_t>(program.Get(bytes.field) | (1u << bit)));
    return true;
  }
  return false;
}

bool ExternalProgram::HasProgramFile() const {
  return !Trim(Get(program_field::kProgramFile)).empty();
}

}  // namespace zpm
