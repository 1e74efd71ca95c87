#include "foundation/ui/field_editor.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "platform/files/dos_path.h"

namespace zpm {

namespace {

constexpr char kMaskCharacter = '\xFE';
constexpr char kEmptyCell = '\xB0';
constexpr int kMaxText = 255;
constexpr int kTimeWidth = 5;

struct FieldEdit {
  std::string text;
  int cursor = 1;  // 1-based
  bool insert = true;
  bool masked = false;
  bool key_seen = false;
  FieldType type = FieldType::kText;
  int width = 1;
  int column = 1;
  int row = 1;
};

struct EditOutcome {
  UiKey key = ui_key::kNone;
  std::optional<std::string> entered;  // set by Enter only
};

bool InRange(int type, int low, int high) { return type >= low && type <= high; }

bool UpperCases(FieldType type) {
  return type == FieldType::kUpperText || type == FieldType::kPath || type == FieldType::kName ||
         type == FieldType::kFileName;
}

bool IsWordSeparator(char c) { return c == ' ' || c == ',' || c == '.' || c == '\\'; }

void DrawField(Screen& screen, const FieldEdit& edit, const std::string& text) {
  std::string shown = edit.masked ? std::string(text.size(), kMaskCharacter) : text;
  shown.resize(static_cast<size_t>(edit.width), kEmptyCell);
  WriteAt(screen, edit.column, edit.row, screen.palette()[slot::kFieldEdit], shown);
  SetCursorPosition(screen, edit.column + edit.cursor - 1, edit.row);
}

void WordLeft(FieldEdit& e) {
  int p = e.cursor;
  while (p > 1 && IsWordSeparator(e.text[p - 2])) --p;
  while (p > 1 && !IsWordSeparator(e.text[p - 2])) --p;
  e.cursor = p;
}

void WordRight(FieldEdit& e) {
  const int length = static_cast<int>(e.text.size());
  int p = e.cursor;
  while (p <= length && !IsWordSeparator(e.text[p - 1])) ++p;
  while (p <= length && IsWordSeparator(e.text[p - 1])) ++p;
  e.cursor = p;
}

// Ctrl-T: the run of blanks, or of non-blanks, that starts at the cursor.
void DeleteRunAtCursor(FieldEdit& e) {
  const size_t at = static_cast<size_t>(e.cursor - 1);
  if (at >= e.text.size()) return;
  const bool blank = e.text[at] == ' ';
  size_t end = at;
  while (end < e.text.size() && (e.text[end] == ' ') == blank) ++end;
  e.text.erase(at, end - at);
}

// Ctrl-Backspace: the blanks before the cursor, or else the word before it together
// with the blank or comma in front of that word.
void DeleteWordBeforeCursor(FieldEdit& e) {
  const size_t end = static_cast<size_t>(e.cursor - 1);
  if (end == 0) return;
  size_t start = end;
  if (e.text[end - 1] == ' ') {
    while (start > 0 && e.text[start - 1] == ' ') --start;
  } else {
    while (start > 0 && e.text[start - 1] != ' ' && e.text[start - 1] != ',') --start;
    if (start > 0) --start;
  }
  e.text.erase(start, end - start);
  e.cursor = static_cast<int>(start) + 1;
}

void PutCharacter(FieldEdit& e, char c) {
  if (!e.key_seen) {
    e.text.clear();
    e.cursor = 1;
  }
  const int length = static_cast<int>(e.text.size());
  if (e.insert) {
    if (length >= e.width) return;  // a full field takes nothing more
    e.text.insert(static_cast<size_t>(e.cursor - 1), 1, c);
    if (e.cursor <= e.width) ++e.cursor;
    return;
  }
  if (e.cursor <= length) {
    e.text[static_cast<size_t>(e.cursor - 1)] = c;
  } else if (length < e.width) {
    e.text.push_back(c);
  }
  if (e.cursor < e.width) ++e.cursor;
}

void ApplyKey(Screen& screen, FieldEdit& e, UiKey key) {
  const int length = static_cast<int>(e.text.size());
  switch (key) {
    case ui_key::kLeft:
    case ui_key::kMouseLeft:
      if (e.cursor > 1) --e.cursor;
      break;
    case ui_key::kRight:
    case ui_key::kMouseRight:
      if (e.cursor <= e.width && e.cursor <= length) ++e.cursor;
      break;
    case ui_key::kHome: e.cursor = 1; break;
    case ui_key::kEnd:
      if (e.cursor < e.width) e.cursor = length < e.width ? length + 1 : e.width;
      break;
    case ui_key::kCtrlLeft: WordLeft(e); break;
    case ui_key::kCtrlRight: WordRight(e); break;
    case ui_key::kCtrlT: DeleteRunAtCursor(e); break;
    case ui_key::kCtrlBackspace: DeleteWordBeforeCursor(e); break;
    case ui_key::kIns:
      e.insert = !e.insert;
      if (e.insert)
        InsertCursor(screen);
      else
        NormalCursor(screen);
      break;
    case ui_key::kDel:
      if (e.cursor <= length) e.text.erase(static_cast<size_t>(e.cursor - 1), 1);
      break;
    case ui_key::kBackspace:
      if (e.cursor > 1) {
        e.text.erase(static_cast<size_t>(e.cursor - 2), 1);
        --e.cursor;
      }
      break;
    case ui_key::kCtrlY:
      e.text.clear();
      e.cursor = 1;
      break;
    default:
      if (key >= 28 && key != ui_key::kCtrlBackspace && AcceptsCharacter(e.type, key)) {
        PutCharacter(e, static_cast<char>(key));
      }
      break;
  }
}

// Runs the edit; the caller stores the outcome and shows the final value.
EditOutcome RunEdit(Screen& screen, FieldEdit& e) {
  DrawField(screen, e, e.text);
  InsertCursor(screen);
  int64_t deadline = ClockMilliseconds(screen.clock()) + kDialogTimeoutMs;
  for (;;) {
    std::optional<UiKey> read = ReadUiKeyUntil(screen, deadline);
    if (!read) return EditOutcome{ui_key::kNone, std::nullopt};
    UiKey key = *read;
    if (UpperCases(e.type)) key = static_cast<UiKey>(UpperAscii(static_cast<char>(key)));
    if (key == ui_key::kEnter) return EditOutcome{key, e.text};
    if (key == ui_key::kEsc) return EditOutcome{key, std::nullopt};
    ApplyKey(screen, e, key);
    e.key_seen = true;
    deadline = ClockMilliseconds(screen.clock()) + kDialogTimeoutMs;
    DrawField(screen, e, e.text);
  }
}

FieldEdit StartEdit(int column, int row, int width, FieldType type, std::string text) {
  FieldEdit e;
  e.type = type;
  if (type == FieldType::kPassword) {
    e.masked = true;
    e.type = FieldType::kText;
  }
  e.width = std::clamp(type == FieldType::kTime ? std::min(width, kTimeWidth) : width, 1, kMaxText);
  e.text = std::move(text);
  e.cursor = static_cast<int>(e.text.size()) + 1;
  e.column = column;
  e.row = row;
  return e;
}

UiKey FinishEdit(Screen& screen, const FieldEdit& e, UiKey key, const std::string& final_text) {
  screen.set_last_field_key(key);
  DrawField(screen, e, final_text);
  HideCursor(screen);
  return key;
}

void ShowValue(Screen& screen, int column, int row, int width, uint8_t attribute,
               const std::string& value) {
  FillArea(screen, Rect{column, row, column + width, row}, attribute, ' ');
  WriteAt(screen, column, row, attribute, value.substr(0, static_cast<size_t>(width)));
}

uint64_t ParseDigits(const std::string& text) {
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'),
                               std::numeric_limits<uint32_t>::max() + uint64_t{1});
  }
  return value;
}

bool IsNumber(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

UiKey EditUnsigned(Screen& screen, int column, int row, int width, uint32_t& value,
                   uint32_t maximum) {
  std::string text = std::to_string(value);
  UiKey key = EditLine(screen, column, row, width, FieldType::kNumber, text);
  if (key != ui_key::kEsc)
    value = static_cast<uint32_t>(std::min<uint64_t>(ParseDigits(text), maximum));
  ShowValue(screen, column, row, width, screen.palette()[slot::kDataEntry], std::to_string(value));
  return key;
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Characters 1, 2, 4 and 5 of a string[5] whose third character is the colon.
bool IsValidTime(const ByteView& t) {
  const uint8_t h1 = t.U8(1), h2 = t.U8(2), m1 = t.U8(4), m2 = t.U8(5);
  const bool hour = ((h1 == ' ' || h1 == '0' || h1 == '1') && IsDigit(h2)) ||
                    (h1 == '2' && h2 >= '0' && h2 <= '3');
  return hour && m1 >= '0' && m1 <= '5' && IsDigit(m2);
}

}  // namespace

bool AcceptsCharacter(FieldType field_type, uint8_t c) {
  if (field_type == FieldType::kPathAsTyped) field_type = FieldType::kPath;
  if (field_type == FieldType::kFileNameAsTyped) field_type = FieldType::kFileName;
  const int type = static_cast<int>(field_type);
  if (c >= '0' && c <= '9') return InRange(type, 1, 11);
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (letter || (c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr)) {
    return InRange(type, 1, 5) || type == 10;
  }
  if (c == '.') return InRange(type, 1, 4) || type == 10;
  if (c == ':') return InRange(type, 1, 4) || type == 7;
  if (c == '\\') return InRange(type, 1, 4);
  if (c != 0 && std::strchr(" \"*+,/;<=>?[]", c) != nullptr) return InRange(type, 1, 4);
  if (c == '|' || c >= 128) return InRange(type, 1, 3);
  return false;
}

UiKey EditLine(Screen& screen, int column, int row, int width, FieldType type, std::string& text) {
  FieldEdit e = StartEdit(column, row, width, type, text);
  EditOutcome outcome = RunEdit(screen, e);
  if (outcome.entered) {
    text = *outcome.entered;
  } else if (outcome.key == ui_key::kNone && e.masked) {
    text.clear();
  }
  return FinishEdit(screen, e, outcome.key, text);
}

UiKey EditLine(Screen& screen, int column, int row, int width, FieldType type, ByteView storage) {
  if (storage.size() == 0) return ui_key::kEsc;
  const size_t max_length = storage.size() - 1;
  FieldEdit e = StartEdit(column, row, width, type, storage.Str(0, max_length));
  EditOutcome outcome = RunEdit(screen, e);
  if (outcome.entered) {
    storage.SetStr(0, max_length, *outcome.entered);
    const size_t length = std::min(outcome.entered->size(), max_length);
    const size_t end = std::min(static_cast<size_t>(e.width), max_length);
    if (end > length) storage.Fill(1 + length, end - length, 0);
  } else if (outcome.key == ui_key::kNone && e.masked) {
    storage.SetStr(0, max_length, "");
  }
  return FinishEdit(screen, e, outcome.key, storage.Str(0, max_length));
}

UiKey EditText(Screen& screen, int column, int row, int width, FieldType type, std::string& text) {
  UiKey key = EditLine(screen, column, row, width, type, text);
  ShowValue(screen, column, row, width, screen.palette()[slot::kDataEntry], text);
  return key;
}

UiKey EditPassword(Screen& screen, int column, int row, int width, std::string& text) {
  UiKey key = EditLine(screen, column, row, width, FieldType::kPassword, text);
  if (key == ui_key::kEsc) text.clear();
  FillArea(screen, Rect{column, row, column + width, row}, kPasswordBlankAttribute, ' ');
  return key;
}

UiKey EditByte(Screen& screen, int column, int row, int width, uint8_t& value, uint8_t maximum) {
  uint32_t wide = value;
  UiKey key = EditUnsigned(screen, column, row, width, wide, maximum);
  value = static_cast<uint8_t>(wide);
  return key;
}

UiKey EditWord(Screen& screen, int column, int row, int width, uint16_t& value, uint16_t maximum) {
  uint32_t wide = value;
  UiKey key = EditUnsigned(screen, column, row, width, wide, maximum);
  value = static_cast<uint16_t>(wide);
  return key;
}

UiKey EditLong(Screen& screen, int column, int row, int width, int32_t& value) {
  std::string text = std::to_string(value);
  UiKey key;
  for (;;) {
    key = EditLine(screen, column, row, width, FieldType::kNumber, text);
    if (key == ui_key::kEsc) break;
    if (IsNumber(text) && ParseDigits(text) <= static_cast<uint64_t>(INT32_MAX)) {
      value = static_cast<int32_t>(ParseDigits(text));
      break;
    }
  }
  ShowValue(screen, column, row, width, screen.palette()[slot::kDataEntry], std::to_string(value));
  return key;
}

UiKey EditTime(Screen& screen, int column, int row, std::string& text) {
  // The editor zeroes the unused characters after Enter, so a short entry fails the
  // test of the fifth character.
  ByteRecord storage(kTimeWidth + 1);
  storage.SetStr(0, kTimeWidth, text);
  ByteView time = storage.view();
  UiKey key;
  for (;;) {
    key = EditLine(screen, column, row, kTimeWidth, FieldType::kTime, time);
    if (key == ui_key::kEsc) break;
    time.SetU8(3, ':');
    if (IsValidTime(time)) {
      if (time.U8(1) == ' ') time.SetU8(1, '0');
      text = time.Chars(1, kTimeWidth);
      break;
    }
  }
  ShowValue(screen, column, row, kTimeWidth, screen.palette()[slot::kDataEntry], text);
  return key;
}

}  // namespace zpm
