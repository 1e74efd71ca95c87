#include "setup/screens/drive_selector.h"

#include <array>
#include <string>

#include "foundation/help_line.h"
#include "foundation/records/external_program.h"
#include "foundation/ui_keys.h"
#include "foundation/windows.h"
#include "setup/go_back_timer.h"
#include "setup/window_frame.h"

namespace zpm {
namespace {

constexpr int kRows = 12;
constexpr int kPositions = 2 * kRows;
constexpr int kFirstRow = 9;
constexpr int kStorable = 8;  // drives per byte

// Position p: column p / 12, row p % 12; the first column holds C..N, the second O..Z.
char DriveAt(int position) {
  return static_cast<char>((position < kRows ? 'C' : 'O') + position % kRows);
}

int ColumnOf(int position) { return position < kRows ? 30 : 44; }

bool Storable(int position) { return position % kRows < kStorable; }

ByteField ByteOf(int position) {
  return position < kRows ? program_field::kCheckDrivesFirst : program_field::kCheckDrivesSecond;
}

bool Marked(const FieldRecord& program, int position) {
  return Storable(position) && ((program.Get(ByteOf(position)) >> (position % kRows)) & 1);
}

void Toggle(FieldRecord& program, int position) {
  if (!Storable(position)) return;  // K..N and W..Z have no bit to keep them in
  const ByteField field = ByteOf(position);
  program.Set(field, static_cast<uint8_t>(program.Get(field) ^ (1u << (position % kRows))));
}

void DrawPosition(Screen& screen, const FieldRecord& marks, int position, bool selected) {
  const std::string text =
      std::string(" ") + (Marked(marks, position) ? '\xFE' : ' ') + " " + DriveAt(position) + ": ";
  const uint8_t attribute = selected ? 0x71 : Storable(position) ? 0x07 : 0x08;
  WriteAt(screen, ColumnOf(position) - 1, kFirstRow + position % kRows, attribute, text);
}

int Move(int position, UiKey key) {
  switch (key) {
    case ui_key::kUp: return (position + kPositions - 1) % kPositions;
    case ui_key::kDown: return (position + 1) % kPositions;
    case ui_key::kLeft:
    case ui_key::kRight: return (position + kRows) % kPositions;
    default: return position;
  }
}

}  // namespace

void SelectDrives(SetupSession& session, FieldRecord& program) {
  Screen& screen = session.screen;
  FieldRecord marks = program;
  OpenSetupWindow(screen, WindowFrame{Rect{27, 7, 54, 22}, "Check drives"});
  HelpLine(screen, "~Space~-Select ~Enter~-Save ~Esc~-Exit");
  int position = 0;
  for (int p = 0; p < kPositions; ++p) DrawPosition(screen, marks, p, p == position);
  GoBackTimer timer(session);
  for (;;) {
    std::optional<UiKey> key = ReadSetupKey(timer, screen);
    if (!key || *key == ui_key::kEsc) break;
    if (*key == ui_key::kEnter) {
      program.Set(program_field::kCheckDrivesFirst, marks.Get(program_field::kCheckDrivesFirst));
      program.Set(program_field::kCheckDrivesSecond, marks.Get(program_field::kCheckDrivesSecond));
      break;
    }
    if (*key == ' ') Toggle(marks, position);
    DrawPosition(screen, marks, position, false);
    position = Move(position, *key);
    DrawPosition(screen, marks, position, true);
  }
  CloseWindow(screen);
}

}  // namespace zpm
