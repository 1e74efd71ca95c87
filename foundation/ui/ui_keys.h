// The key reader of the dialogs: BIOS key events become the small set of UiKey
// codes; characters 28..126 and 128..255 stand for themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/ui/screen.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {

namespace ui_key {
inline constexpr UiKey kNone = 0;  // after Alt-Z, or a field that timed out
inline constexpr UiKey kLeft = 1;
inline constexpr UiKey kRight = 2;
inline constexpr UiKey kUp = 3;    // also Shift-Tab
inline constexpr UiKey kDown = 4;  // also Tab
inline constexpr UiKey kDel = 5;
inline constexpr UiKey kIns = 6;
inline constexpr UiKey kF10 = 7;
inline constexpr UiKey kBackspace = 8;
inline constexpr UiKey kMouseUp = 9;
inline constexpr UiKey kMouseDown = 10;
inline constexpr UiKey kMouseLeft = 11;
inline constexpr UiKey kMouseRight = 12;
inline constexpr UiKey kEnter = key_char::kEnter;
inline constexpr UiKey kPgUp = 14;
inline constexpr UiKey kPgDn = 15;
inline constexpr UiKey kHome = 16;
inline constexpr UiKey kEnd = 17;
inline constexpr UiKey kCtrlLeft = 18;
inline constexpr UiKey kCtrlRight = 19;
inline constexpr UiKey kCtrlT = 20;
inline constexpr UiKey kF1 = 21;
inline constexpr UiKey kF2 = 22;
inline constexpr UiKey kF3 = 23;
inline constexpr UiKey kF4 = 24;
inline constexpr UiKey kCtrlY = 25;
inline constexpr UiKey kF5 = 26;  // also Ctrl-Z
inline constexpr UiKey kEsc = key_char::kEsc;
inline constexpr UiKey kCtrlBackspace = 127;
}  // namespace ui_key

// The UiKey of a key event; no value for a key the dialogs ignore. Alt-Z is not
// translated here (ReadUiKey runs the shell for it).
std::optional<UiKey> UiKeyOf(KeyEvent event);
bool IsAltZ(KeyEvent event);

// Milliseconds on the screen's clock, for deadlines of key waits.
int64_t ClockMilliseconds(const Clock& clock);

// Waits until a key is waiting (true) or the deadline on the clock has passed
// (false). Each cycle calls the IdleHook, brings the display up to date and then
// blocks on the keyboard until the deadline, a key, a resize or a signal, at most
// kLongestWaitMs: one wake-up in two seconds while a dialog waits.
bool WaitForKey(Screen& screen, std::optional<int64_t> deadline_ms = std::nullopt);

// Reads keys until one is accepted. Alt-Z runs the AltZHook with the screen's shell
// kind, hides the cursor and gives 0. The KeyHook sees, and may change, the key.
UiKey ReadUiKey(Screen& screen);
// The same, giving up at the deadline (no value then).
std::optional<UiKey> ReadUiKeyUntil(Screen& screen, std::optional<int64_t> deadline_ms);

// A one-letter answer: the upper-case form of the first key that is one of allowed
// (upper-case letters); other keys are ignored. 0 after Esc or timeout_ms without
// an answer.
char ReadAnswerLetter(Screen& screen, std::string_view allowed, int timeout_ms);

}  // namespace zpm
