#include "setup/screens/drive_selector.h"

#include <array>
#include <string>

#include "foundation/records/external_program.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "setup/session/mark_window.h"

namespace zpm {
namespace {

constexpr int kRows = 12;
constexpr int kPositions = 2 * kRows;
constexpr int kFirstRow = 9;
constexpr int kStorable = 8;  // drives per byte

// Position p: column p / 12, row p % 12; the first column holds C..N, the second O..Z.
char DriveAt(int position) {
  // Position 2 is E in the first column; position 13 is 'O' + 1, so P.
  return static_cast<char>((position < kRows ? 'C' : 'O') + position % kRows);
}

int ColumnOf(int position) { return position < kRows ? 30 : 44; }

// Rows 0 to 7 match the eight bits of a byte. Rows 8 to 11 are drawn but cannot be marked.
bool Storable(int position) { return position % kRows < kStorable; }

ByteField ByteOf(int position) {
  return position < kRows ? program_field::kCheckDrivesFirst : program_field::kCheckDrivesSecond;
}

bool Marked(const FieldRecord& program, int position) {
  // The Storable test comes first, so rows 8 to 11 read as unmarked without a look at the byte.
  return Storable(position) && ((program.Get(ByteOf(position)) >> (position % kRows)) & 1);
}

void Toggle(FieldRecord& program, int position) {
  if (!Storable(position)) return;  // K..N and W..Z have no bit to keep them in
  const ByteField field = ByteOf(position);
  // XOR flips one bit and leaves the others: E is bit 2, so 0x01 becomes 0x05, and a second press
  // gives 0x01 again.
  program.Set(field, static_cast<uint8_t>(program.Get(field) ^ (1u << (position % kRows))));
}

void DrawPosition(Screen& screen, const FieldRecord& marks, int position, bool selected) {
  const std::string text =
      std::string(" ") + (Marked(marks, position) ? '\xFE' : ' ') + " " + DriveAt(position) + ": ";
  // The selection bar wins over the dim attribute, so the bar stays visible on drives that cannot
  // be stored.
  const uint8_t attribute = selected ? 0x71 : Storable(position) ? 0x07 : 0x08;
  WriteAt(screen, ColumnOf(position) - 1, kFirstRow + position % kRows, attribute, text);
}

}  // namespace

void SelectDrives(SetupSession& session, FieldRecord& program) {
  // Toggling works on this copy, so leaving without Enter needs no undo.
  FieldRecord marks = program;
  MarkWindow window{WindowFrame{Rect{27, 7, 54, 22}, "Check drives"}, kPositions,
                    [&](int selected) {
                      for (int p = 0; p < kPositions; ++p) {
                        DrawPosition(session.screen, marks, p, p == selected);
                      }
                    },
                    [&](int position) { Toggle(marks, position); },
                    // Left and Right jump between the columns.
                    [](int position, UiKey key) {
                      // Half of the 24 positions is one column, so one formula serves both keys: 3
                      // goes to 15, and 15 + 12 = 27 wraps back to 3.
                      return key == ui_key::kLeft || key == ui_key::kRight
                                 ? (position + kRows) % kPositions
                                 : position;
                    }};
  if (!RunMarkWindow(session, window)) return;
  // Just the two drive bytes are carried over; the rest of the entry is not written.
  program.Set(program_field::kCheckDrivesFirst, marks.Get(program_field::kCheckDrivesFirst));
  program.Set(program_field::kCheckDrivesSecond, marks.Get(program_field::kCheckDrivesSecond));
}

}  // namespace zpm
