// BIOS enhanced-keyboard scan codes, as INT 16h delivered them with a key.
//
// An extended key has character 0 and one of these codes; an ordinary key has its
// character and the scan code of the key it was typed on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/terminal/keyboard.h"

namespace zpm::scan {

inline constexpr uint8_t kEsc = 0x01;
inline constexpr uint8_t kBackspace = 0x0E;
inline constexpr uint8_t kTab = 0x0F;  // Shift-Tab: character 0 with this code
inline constexpr uint8_t kEnter = 0x1C;
inline constexpr uint8_t kSpace = 0x39;

// F1..F10 and their Shift, Ctrl and Alt forms run in steps of one.
inline constexpr uint8_t kF1 = 0x3B;
inline constexpr uint8_t kF3 = 0x3D;
inline constexpr uint8_t kF4 = 0x3E;
inline constexpr uint8_t kF5 = 0x3F;
inline constexpr uint8_t kF10 = 0x44;
inline constexpr uint8_t kShiftF1 = 0x54;
inline constexpr uint8_t kCtrlF1 = 0x5E;
inline constexpr uint8_t kAltF1 = 0x68;
inline constexpr uint8_t kF11 = 0x85;
inline constexpr uint8_t kF12 = 0x86;
inline constexpr uint8_t kShiftF11 = 0x87;
inline constexpr uint8_t kShiftF12 = 0x88;
inline constexpr uint8_t kCtrlF11 = 0x89;
inline constexpr uint8_t kCtrlF12 = 0x8A;
inline constexpr uint8_t kAltF11 = 0x8B;
inline constexpr uint8_t kAltF12 = 0x8C;

inline constexpr uint8_t kHome = 0x47;
inline constexpr uint8_t kUp = 0x48;
inline constexpr uint8_t kPgUp = 0x49;
inline constexpr uint8_t kLeft = 0x4B;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kEnd = 0x4F;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kPgDn = 0x51;
inline constexpr uint8_t kIns = 0x52;
inline constexpr uint8_t kDel = 0x53;

inline constexpr uint8_t kCtrlLeft = 0x73;
inline constexpr uint8_t kCtrlRight = 0x74;
inline constexpr uint8_t kCtrlEnd = 0x75;
inline constexpr uint8_t kCtrlPgDn = 0x76;
inline constexpr uint8_t kCtrlHome = 0x77;
inline constexpr uint8_t kCtrlPgUp = 0x84;
inline constexpr uint8_t kCtrlUp = 0x8D;
inline constexpr uint8_t kCtrlDown = 0x91;
inline constexpr uint8_t kCtrlIns = 0x92;
inline constexpr uint8_t kCtrlDel = 0x93;

inline constexpr uint8_t kAltHome = 0x97;
inline constexpr uint8_t kAltUp = 0x98;
inline constexpr uint8_t kAltPgUp = 0x99;
inline constexpr uint8_t kAltLeft = 0x9B;
inline constexpr uint8_t kAltRight = 0x9D;
inline constexpr uint8_t kAltEnd = 0x9F;
inline constexpr uint8_t kAltDown = 0xA0;
inline constexpr uint8_t kAltPgDn = 0xA1;
inline constexpr uint8_t kAltIns = 0xA2;
inline constexpr uint8_t kAltDel = 0xA3;
inline constexpr uint8_t kAltTab = 0xA5;
inline constexpr uint8_t kAltEnter = 0x1C;
inline constexpr uint8_t kAltBackspace = 0x0E;
inline constexpr uint8_t kAltEsc = 0x01;

// Alt and a letter: the scan code of the letter's key (Alt-Q 10h, Alt-Z 2Ch ...).
inline constexpr uint8_t kAltQ = 0x10;
inline constexpr uint8_t kAltE = 0x12;
inline constexpr uint8_t kAltR = 0x13;
inline constexpr uint8_t kAltU = 0x16;
inline constexpr uint8_t kAltI = 0x17;
inline constexpr uint8_t kAltO = 0x18;
inline constexpr uint8_t kAltP = 0x19;
inline constexpr uint8_t kAltF = 0x21;
inline constexpr uint8_t kAltG = 0x22;
inline constexpr uint8_t kAltH = 0x23;
inline constexpr uint8_t kAltK = 0x25;
inline constexpr uint8_t kAltL = 0x26;
inline constexpr uint8_t kAltZ = 0x2C;
inline constexpr uint8_t kAltX = 0x2D;
inline constexpr uint8_t kAltC = 0x2E;
inline constexpr uint8_t kAltN = 0x31;
inline constexpr uint8_t kAltM = 0x32;
// Alt-1..Alt-9, Alt-0, Alt-minus, Alt-equals.
inline constexpr uint8_t kAlt1 = 0x78;
inline constexpr uint8_t kAlt0 = 0x81;

// F-key n (1..12) plain, with Shift, Ctrl or Alt.
enum class Modifier { kNone, kShift, kCtrl, kAlt };
uint8_t FunctionKey(int n, Modifier modifier = Modifier::kNone);

// The scan code of the key a US keyboard types an ASCII character with (control
// characters included); 0 when there is none.
uint8_t ScanOfCharacter(uint8_t character);

// The extended scan code of Alt and a character (letters in either case, digits,
// punctuation); no value when the BIOS had no such key.
std::optional<uint8_t> AltScanOf(uint8_t character);

}  // namespace zpm::scan

// The characters of the control keys, as an ordinary key event carries them.
namespace zpm::key_char {

inline constexpr uint8_t kCtrlF = 0x06;
inline constexpr uint8_t kTab = 0x09;  // also Ctrl-I
inline constexpr uint8_t kCtrlL = 0x0C;
inline constexpr uint8_t kEnter = 0x0D;
inline constexpr uint8_t kCtrlO = 0x0F;
inline constexpr uint8_t kCtrlS = 0x13;
inline constexpr uint8_t kCtrlT = 0x14;
inline constexpr uint8_t kEsc = 0x1B;
inline constexpr uint8_t kSpace = 0x20;

}  // namespace zpm::key_char

namespace zpm {

// A readable name for logs and diagnostics: "F1", "Shift-F5", "Alt-Q", "Ctrl-PgUp",
// "Enter", "Ctrl-A", "'a'", or "char 41h scan 1Eh" for anything else.
std::string KeyName(const KeyEvent& key);

}  // namespace zpm
