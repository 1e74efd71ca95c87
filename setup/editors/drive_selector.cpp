/*
 * Lets the user mark drives in a list of two columns and converts the marks to letters and bits. A
 * position from 0 to 23 runs down the first column and then the second; dividing it by the rows
 * per column gives the byte, the remainder gives the bit and the letter. RunSelector works on its
 * own copy of the selection, which SelectCheckDrives takes over only after Enter.
 */
#include "setup/editors/drive_selector.h"

#include <optional>

#include "foundation/help_line.h"
#include "foundation/palette.h"
#include "foundation/windows.h"
#include "platform/dos_path.h"

namespace zpm {

namespace {
constexpr Rect kSelectorFrame{27, 7, 54, 22};
constexpr int kRowsPerColumn = 12;
constexpr int kPositions = 2 * kRowsPerColumn;
// The last four rows of each column, K to N and W to Z, have no bit: Toggle ignores them and
// Marked reports them as unmarked.
constexpr int kStorable = 8;  // drives per Check drives byte
constexpr int kFirstRow = 9;
constexpr int kColumnOf[2] = {30, 42};
constexpr char kFirstLetter[2] = {'C', 'O'};
constexpr char kMark = static_cast<char>(0xFB);  // √

uint8_t& ByteOf(CheckDrives& drives, int column) {
  return column == 0 ? drives.first : drives.second;
}

bool Marked(const CheckDrives& drives, int position) {
  // Position 14 is column 1, index 2: drive Q, bit 2 of the second byte.
  int column = position / kRowsPerColumn, index = position % kRowsPerColumn;
  uint8_t byte = column == 0 ? drives.first : drives.second;
  return index < kStorable && ((byte >> index) & 1);
}

void Toggle(CheckDrives& drives, int position) {
  int column = position / kRowsPerColumn, index = position % kRowsPerColumn;
  if (index < kStorable) ByteOf(drives, column) ^= static_cast<uint8_t>(1u << index);
}

void DrawPosition(Screen& screen, const CheckDrives& drives, int position, bool selected) {
  int column = position / kRowsPerColumn, index = position % kRowsPerColumn;
  std::string text = {' ', Marked(drives, position) ? kMark : ' ',
                      ' ', static_cast<char>(kFirstLetter[column] + index),
                      ':', ' '};
  WriteAt(screen, kColumnOf[column] - 1, kFirstRow + index, selected ? 0x71 : 0x07, text);
}

void DrawAll(Screen& screen, const CheckDrives& drives, int selected) {
  for (int p = 0; p < kPositions; ++p) DrawPosition(screen, drives, p, p == selected);
}

int Moved(int position, UiKey key) {
  switch (key) {
    // Adding 23 instead of subtracting 1 keeps the value from going negative: Up at position 0
    // gives 23. Down from 11 goes on at 12, the top of the second column.
    case ui_key::kUp: return (position + kPositions - 1) % kPositions;
    case ui_key::kDown: return (position + 1) % kPositions;
    case ui_key::kLeft:
    // With two columns both keys lead to the other one: 3 becomes 15, and 15 becomes 27 % 24 = 3.
    case ui_key::kRight: return (position + kRowsPerColumn) % kPositions;
    default: return position;
  }
}

// The selection when Enter stores it, none after Esc or the GoBackTimer.
std::optional<CheckDrives> RunSelector(SetupSession& session, CheckDrives drives) {
  GoBackTimer timer(session);
  int position = 0;
  for (;;) {
    DrawAll(session.screen, drives, position);
    std::optional<UiKey> key = ReadSetupKey(timer, session.screen);
    if (!key || *key == ui_key::kEsc) return std::nullopt;
    if (*key == ui_key::kEnter) return drives;
    // Space leaves the position alone, since Moved returns it unchanged for keys it does not know.
    if (*key == ' ') Toggle(drives, position);
    position = Moved(position, *key);
  }
}
}  // namespace

std::string CheckDrivesText(CheckDrives drives) {
  std::string text;
  for (int p = 0; p < kPositions; ++p) {
    if (Marked(drives, p)) {
      text += static_cast<char>(kFirstLetter[p / kRowsPerColumn] + p % kRowsPerColumn);
    }
  }
  return text.empty() ? "Disabled" : text;
}

void SelectProgramDrive(CheckDrives& drives, const std::string& program_file) {
  // Only a program named with its drive tells which drive it lives on.
  if (program_file.size() < 2 || program_file[1] != ':') return;
  char letter = UpperAscii(program_file[0]);
  for (int column = 0; column < 2; ++column) {
    // For D the index is 1 in the first column and -11 in the second, so just bit 1 of the first
    // byte is set. K gives 8 and -4 and sets nothing. Drives marked earlier stay marked.
    int index = letter - kFirstLetter[column];
    if (index >= 0 && index < kStorable)
      ByteOf(drives, column) |= static_cast<uint8_t>(1u << index);
  }
}

void SelectCheckDrives(SetupSession& session, const WindowFrame& owner, CheckDrives& drives) {
  Screen& screen = session.screen;
  ShowFrameInactive(screen, owner);
  OpenTitledWindow(screen, kSelectorFrame, screen.palette()[slot::kStandardWindow], "Check drives");
  HelpLine(screen, "~Space~-Select ~Enter~-Save ~Esc~-Exit");
  if (std::optional<CheckDrives> chosen = RunSelector(session, drives)) drives = *chosen;
  CloseWindow(screen);
  ShowFrameActive(screen, owner);
}

}  // namespace zpm
