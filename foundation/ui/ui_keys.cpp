/*
 * Turns raw key events into the codes that dialogs act on, and waits for them with an optional
 * deadline. A reader loops over the wait, takes one event, translates it and offers the result to
 * the key hook; an ignored event sends it back to waiting. Deadlines are absolute times on the
 * screen's clock, so ignored keys do not extend them.
 */
#include "foundation/ui/ui_keys.h"

#include "platform/files/dos_path.h"

#include "foundation/run/timers.h"
#include "foundation/ui/windows.h"

namespace zpm {

namespace {

struct ScanKey {
  uint8_t scan;
  UiKey key;
};
constexpr ScanKey kScanKeys[] = {
    {0x3B, ui_key::kF1},        {0x3C, ui_key::kF2},   {0x3D, ui_key::kF3},
    {0x3E, ui_key::kF4},        {0x3F, ui_key::kF5},   {0x44, ui_key::kF10},
    {0x47, ui_key::kHome},      {0x48, ui_key::kUp},   {0x0F, ui_key::kUp},
    {0x49, ui_key::kPgUp},      {0x4B, ui_key::kLeft}, {0x4D, ui_key::kRight},
    {0x4F, ui_key::kEnd},       {0x50, ui_key::kDown}, {0x51, ui_key::kPgDn},
    {0x52, ui_key::kIns},       {0x53, ui_key::kDel},  {0x73, ui_key::kCtrlLeft},
    {0x74, ui_key::kCtrlRight},
};

// The grey cursor keys of enhanced keyboards come with E0h instead of 0.
bool IsExtended(KeyEvent event) {
  // E0h with scan code 0 counts as a plain character, not as a cursor key.
  return event.character == 0 || (event.character == 0xE0 && event.scan != 0);
}

}  // namespace

bool IsAltZ(KeyEvent event) { return IsExtended(event) && event.scan == scan::kAltZ; }

std::optional<UiKey> UiKeyOf(KeyEvent event) {
  if (IsExtended(event)) {
    for (const ScanKey& entry : kScanKeys) {
      if (entry.scan == event.scan) return entry.key;
    }
    return std::nullopt;
  }
  const uint8_t c = event.character;
  if (c == '\t') return ui_key::kDown;
  // The other control characters are dropped because their values are taken by command codes:
  // character 1 would otherwise be read as kLeft.
  if (c == 8 || c == 13 || c == 20 || c >= 25) return c;
  return std::nullopt;
}

int64_t ClockMilliseconds(const Clock& clock) {
  LocalTime now = clock.Now();
  return static_cast<int64_t>(ToUnixTime(now)) * 1000 + now.millisecond;
}

bool WaitForKey(Screen& screen, std::optional<int64_t> deadline_ms) {
  for (;;) {
    if (screen.hooks().idle) screen.hooks().idle();
    // The key test comes before the deadline test, so a key that is already waiting is reported
    // even when the time is up.
    if (screen.keyboard().KeyWaiting()) return true;
    DueWait wait;
    if (deadline_ms) {
      int64_t left = *deadline_ms - ClockMilliseconds(screen.clock());
      if (left <= 0) return false;
      wait.Until(left);
    }
    screen.renderer().Present(screen.buffer());
    screen.keyboard().WaitForInput(wait.ms());
  }
}

std::optional<UiKey> ReadUiKeyUntil(Screen& screen, std::optional<int64_t> deadline_ms) {
  for (;;) {
    if (!WaitForKey(screen, deadline_ms)) return std::nullopt;
    KeyEvent event = screen.keyboard().ReadKey();
    UiKey key = ui_key::kNone;
    if (IsAltZ(event)) {
      if (screen.hooks().alt_z) screen.hooks().alt_z(screen.shell_kind());
      HideCursor(screen);
    } else if (std::optional<UiKey> translated = UiKeyOf(event)) {
      key = *translated;
    } else {
      continue;
    }
    if (screen.hooks().key) screen.hooks().key(key);
    return key;
  }
}

// Without a deadline the wait ends only with a key, so the result has a value to dereference.
UiKey ReadUiKey(Screen& screen) { return *ReadUiKeyUntil(screen, std::nullopt); }

char ReadAnswerLetter(Screen& screen, std::string_view allowed, int timeout_ms) {
  int64_t deadline = ClockMilliseconds(screen.clock()) + timeout_ms;
  for (;;) {
    std::optional<UiKey> key = ReadUiKeyUntil(screen, deadline);
    if (!key || *key == ui_key::kEsc) return 0;
    char letter = UpperAscii(static_cast<char>(*key));
    // Codes below 65, which include digits and the 0 after Alt-Z, are no answers, whatever allowed
    // holds.
    if (*key >= 'A' && allowed.find(letter) != std::string_view::npos) return letter;
  }
}

}  // namespace zpm
