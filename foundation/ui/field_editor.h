// The single-line field editor and the typed fields built on it.
//
// A field stands at (column, row) and takes up to width characters. Typing a
// character as the first key replaces the old value; a cursor key first lets it be
// changed. Enter takes the entry, Esc keeps the old value, and 30 seconds without a
// key end the edit with key 0 and the old value (a password field's becomes empty).
// Every edit stores the key that ended it as the screen's last_field_key.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/ui/dialog_timeout.h"
#include "foundation/ui/screen.h"
#include "platform/base/bytes.h"

namespace zpm {

// The characters a field accepts (see AcceptsCharacter).
enum class FieldType : uint8_t {
  kText = 1,       // free text
  kUpperText = 2,  // text, letters upper-cased
  kPassword = 3,   // free text, shown masked
  kPath = 4,       // path or file specification, upper-cased
  kName = 5,       // name without dot or blanks, upper-cased
  kNumber = 6,     // digits only
  kTime = 7,       // HH:MM, digits and colon, at most 5 characters
  kDigits8 = 8,    // digits only, like kNumber
  kDigits9 = 9,    // digits only, like kNumber
  kFileName = 10,  // DOS file name, upper-cased
  kDigits11 = 11,  // digits only, like kNumber
  // The characters of kPath and kFileName with the case kept as typed: the setup
  // program's fields for names that reach the host (Linux names are case-sensitive).
  kPathAsTyped = 12,
  kFileNameAsTyped = 13,
};

// The attribute a password field is blanked in after editing.
inline constexpr uint8_t kPasswordBlankAttribute = 0x03;

// True when a field of the type takes the character (letters before upper-casing).
bool AcceptsCharacter(FieldType type, uint8_t character);

// Edits text in place: Enter stores the entry.
UiKey EditLine(Screen& screen, int column, int row, int width, FieldType type, std::string& text);
// Edits the string[N] field laid out in storage (a length byte, then N characters):
// Enter writes the entry and zero bytes after it up to the width.
UiKey EditLine(Screen& screen, int column, int row, int width, FieldType type, ByteView storage);

// The typed fields: each edits, then blanks width + 1 cells from the field's column
// and shows the value in the data-entry colour (palette slot 6).
UiKey EditText(Screen& screen, int column, int row, int width, FieldType type, std::string& text);
// Esc leaves the result empty; the field is blanked in 03h and the value not shown.
UiKey EditPassword(Screen& screen, int column, int row, int width, std::string& text);
// Unless Esc: an empty entry is 0, a value above maximum becomes maximum.
UiKey EditByte(Screen& screen, int column, int row, int width, uint8_t& value, uint8_t maximum);
UiKey EditWord(Screen& screen, int column, int row, int width, uint16_t& value, uint16_t maximum);
// Repeats until the entry is a number that fits, or Esc.
UiKey EditLong(Screen& screen, int column, int row, int width, int32_t& value);
// HH:MM, width 5; repeats until the time is valid, or Esc.
UiKey EditTime(Screen& screen, int column, int row, std::string& text);

}  // namespace zpm
