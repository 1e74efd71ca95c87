/*
 * Converts characters and function keys to BIOS scan codes and gives key events readable names.
 * Two tables of the US layout serve both directions: ScanOfCharacter looks a character up in them,
 * AltScanOf builds on its answer, and AltKeyName goes back from a code by trying candidates.
 * KeyName splits on character 0, sending extended keys through the lookups of ExtendedName and
 * naming the others by their character. The tables are constant and nothing is kept between calls.
 */
#include "platform/terminal/scan_codes.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace zpm::scan {
namespace {

// The three letter rows of the keyboard and the scan code of their first key.
struct LetterRow {
  // In keyboard order, since a letter's position is added to first: s is at 1 in its row, so 1Eh +
  // 1 = 1Fh.
  std::string_view letters;
  uint8_t first;
};
constexpr std::array<LetterRow, 3> kLetterRows = {{
    {"qwertyuiop", 0x10},
    {"asdfghjkl", 0x1E},
    {"zxcvbnm", 0x2C},
}};

// Keys whose character is not a letter, unshifted and shifted.
struct SymbolKey {
  char plain;
  char shifted;
  uint8_t scan;
};
// The first twelve entries, scan codes 02h to 0Dh, are the digit row; AltScanOf and AltKeyName
// treat that range apart.
constexpr std::array<SymbolKey, 21> kSymbolKeys = {{
    {'1', '!', 0x02},  {'2', '@', 0x03}, {'3', '#', 0x04},  {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07},  {'7', '&', 0x08}, {'8', '*', 0x09},  {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C},  {'=', '+', 0x0D}, {'[', '{', 0x1A},  {']', '}', 0x1B}, {';', ':', 0x27},
    {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B}, {',', '<', 0x33}, {'.', '>', 0x34},
    {'/', '?', 0x35},
}};

// Takes lower case only; anything not in a row gives 0.
uint8_t ScanOfLetter(uint8_t lower) {
  for (const LetterRow& row : kLetterRows) {
    size_t at = row.letters.find(static_cast<char>(lower));
    if (at != std::string_view::npos) return static_cast<uint8_t>(row.first + at);
  }
  return 0;
}

}  // namespace

uint8_t FunctionKey(int n, Modifier modifier) {
  if (n < 1 || n > 12) return 0;
  if (n <= 10) {
    // Indexed by Modifier, so the order must follow the enum. Ctrl-F5 is 5Eh + 5 - 1 = 62h.
    static constexpr std::array<uint8_t, 4> kBase = {kF1, kShiftF1, kCtrlF1, kAltF1};
    return static_cast<uint8_t>(kBase[static_cast<int>(modifier)] + n - 1);
  }
  static constexpr std::array<uint8_t, 4> kBase = {kF11, kShiftF11, kCtrlF11, kAltF11};
  // F11 and F12 of one modifier are neighbours: F11 85h, F12 86h, Shift-F11 87h ...
  return static_cast<uint8_t>(kBase[static_cast<int>(modifier)] + (n - 11));
}

uint8_t ScanOfCharacter(uint8_t c) {
  // These must come before the control letter range below: 08h, 09h, 0Ah and 0Dh would otherwise
  // get the scan codes of H, I, J and M.
  switch (c) {
    case 0x00: return 0x03;  // Ctrl-@
    case 0x08: return kBackspace;
    case 0x09: return kTab;
    case 0x0A: return kEnter;  // Ctrl-Enter
    case 0x0D: return kEnter;
    case 0x1B: return kEsc;
    case 0x1C: return 0x2B;  // Ctrl-backslash
    case 0x1D: return 0x1B;  // Ctrl-]
    case 0x1E: return 0x07;  // Ctrl-^
    case 0x1F: return 0x0C;  // Ctrl-_
    case 0x20: return kSpace;
    case 0x7F: return kBackspace;  // Ctrl-Backspace
    default: break;
  }
  // Control characters count from Ctrl-A = 1: 11h becomes q, scan code 10h.
  if (c >= 0x01 && c <= 0x1A) return ScanOfLetter(static_cast<uint8_t>('a' + c - 1));
  if (c >= 'a' && c <= 'z') return ScanOfLetter(c);
  if (c >= 'A' && c <= 'Z') return ScanOfLetter(static_cast<uint8_t>(c - 'A' + 'a'));
  for (const SymbolKey& key : kSymbolKeys) {
    if (key.plain == static_cast<char>(c) || key.shifted == static_cast<char>(c)) return key.scan;
  }
  return 0;
}

std::optional<uint8_t> AltScanOf(uint8_t c) {
  switch (c) {
    case 0x08:
    case 0x7F: return kAltBackspace;
    case 0x09: return kAltTab;
    case 0x0D: return kAltEnter;
    case 0x1B: return kAltEsc;
    default: break;
  }
  // Space and the control characters not handled above have no Alt code here, nor has anything
  // beyond ASCII.
  if (c <= 0x20 || c >= 0x7F) return std::nullopt;
  uint8_t key = ScanOfCharacter(c);
  if (key == 0) return std::nullopt;
  // The digit row, with or without Shift, has codes of its own under Alt.
  if (key >= 0x02 && key <= 0x0D) return static_cast<uint8_t>(kAlt1 + key - 0x02);
  // Letters and the remaining punctuation keep their key's own code, while the digit row has moved
  // up: 5 and % are both 06h, giving 78h + 4 = 7Ch.
  return key;
}

}  // namespace zpm::scan

namespace zpm {
namespace {

struct NamedScan {
  uint8_t scan;
  std::string_view name;
};
// The size must match the entries: spare ones would have scan 0 and an empty name, which code 0
// would then find.
constexpr std::array<NamedScan, 31> kExtendedNames = {{
    {scan::kTab, "Shift-Tab"},
    {scan::kHome, "Home"},
    {scan::kUp, "Up"},
    {scan::kPgUp, "PgUp"},
    {scan::kLeft, "Left"},
    {scan::kRight, "Right"},
    {scan::kEnd, "End"},
    {scan::kDown, "Down"},
    {scan::kPgDn, "PgDn"},
    {scan::kIns, "Ins"},
    {scan::kDel, "Del"},
    {scan::kCtrlLeft, "Ctrl-Left"},
    {scan::kCtrlRight, "Ctrl-Right"},
    {scan::kCtrlEnd, "Ctrl-End"},
    {scan::kCtrlPgDn, "Ctrl-PgDn"},
    {scan::kCtrlHome, "Ctrl-Home"},
    {scan::kCtrlPgUp, "Ctrl-PgUp"},
    {scan::kCtrlUp, "Ctrl-Up"},
    {scan::kCtrlDown, "Ctrl-Down"},
    {scan::kCtrlIns, "Ctrl-Ins"},
    {scan::kCtrlDel, "Ctrl-Del"},
    {scan::kAltHome, "Alt-Home"},
    {scan::kAltUp, "Alt-Up"},
    {scan::kAltPgUp, "Alt-PgUp"},
    {scan::kAltLeft, "Alt-Left"},
    {scan::kAltRight, "Alt-Right"},
    {scan::kAltEnd, "Alt-End"},
    {scan::kAltDown, "Alt-Down"},
    {scan::kAltPgDn, "Alt-PgDn"},
    {scan::kAltIns, "Alt-Ins"},
    {scan::kAltDel, "Alt-Del"},
}};

std::string Hex(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", value);
  return text;
}

// Inverts FunctionKey by trying every modifier and number: 6Eh matches at m = 3, n = 7, so Alt-F7.
// kPrefix follows the order of Modifier.
std::optional<std::string> FunctionKeyName(uint8_t code) {
  static constexpr std::array<std::string_view, 4> kPrefix = {"", "Shift-", "Ctrl-", "Alt-"};
  for (int m = 0; m < 4; ++m) {
    for (int n = 1; n <= 12; ++n) {
      if (scan::FunctionKey(n, static_cast<scan::Modifier>(m)) == code) {
        return std::string(kPrefix[m]) + "F" + std::to_string(n);
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> AltKeyName(uint8_t code) {
  if (code == scan::kAltEnter) return "Alt-Enter";
  if (code == scan::kAltBackspace) return "Alt-Backspace";
  if (code == scan::kAltEsc) return "Alt-Esc";
  if (code == scan::kAltTab) return "Alt-Tab";
  static constexpr std::string_view kDigitRow = "1234567890-=";
  // Twelve codes, 78h to 83h; the next, 84h, is Ctrl-PgUp.
  if (code >= scan::kAlt1 && code < scan::kAlt1 + kDigitRow.size()) {
    return std::string("Alt-") + kDigitRow[code - scan::kAlt1];
  }
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (scan::ScanOfCharacter(static_cast<uint8_t>(c)) == code) return std::string("Alt-") + c;
  }
  for (const scan::SymbolKey& key : scan::kSymbolKeys) {
    // Digit row keys are skipped because their plain scan codes are not what Alt produces.
    if (key.scan == code && key.scan > 0x0D) return std::string("Alt-") + key.plain;
  }
  return std::nullopt;
}

std::string ExtendedName(uint8_t code) {
  for (const NamedScan& named : kExtendedNames) {
    if (named.scan == code) return std::string(named.name);
  }
  if (auto name = FunctionKeyName(code)) return *name;
  // Ctrl-@ types character 0, so it arrives looking like an extended key, with the scan code of
  // the 2 key.
  if (code == 0x03) return "Ctrl-@";
  if (auto name = AltKeyName(code)) return *name;
  return "scan " + Hex(code);
}

}  // namespace

std::string KeyName(const KeyEvent& key) {
  if (key.extended()) return ExtendedName(key.scan);
  uint8_t c = key.character;
  switch (c) {
    case 0x08: return "Backspace";
    case 0x09: return "Tab";
    case 0x0D: return "Enter";
    case 0x1B: return "Esc";
    case 0x20: return "Space";
    case 0x7F:
      // Character 7Fh from another key falls through to the hex form at the end.
      if (key.scan == scan::kBackspace) return "Ctrl-Backspace";
      break;
    default: break;
  }
  // Tab, Enter and Backspace are already named, but 0Ah still arrives here and becomes Ctrl-J,
  // whatever its scan code.
  if (c >= 0x01 && c <= 0x1A) return std::string("Ctrl-") + static_cast<char>('A' + c - 1);
  if (c > 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
  return "char " + Hex(c) + " scan " + Hex(key.scan);
}

}  // namespace zpm
