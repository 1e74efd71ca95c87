/*
 * Turns the raw bytes a terminal sends into key and mouse events. Feed appends bytes to buffer_,
 * and Decode lets ParseFront look at the front again and again; the Step it returns tells how many
 * bytes to drop and which event, if any, they gave. A Step that uses nothing leaves its bytes for
 * the next Feed, or for Expire, which settles them as they stand, so a caller must call Expire
 * after a pause or a lone Esc stays held. Finished events wait in events_ until Next takes them,
 * oldest first.
 */
#include "platform/terminal/key_decoder.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/terminal/cp437.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {
namespace {

using scan::Modifier;

constexpr char kEsc = 0x1B;
// Longer "sequences" are noise; they are dropped rather than held for ever.
constexpr size_t kMaxSequence = 48;

// What the front of the buffer gave: used == 0 means the bytes so far are not
// complete yet.
struct Step {
  size_t used = 0;
  std::optional<InputEvent> event;
};

Step NeedMore() { return {}; }
Step Swallow(size_t used) { return {used, std::nullopt}; }
// A sequence without a key is still used up, so an unknown one cannot block the bytes behind it.
Step Emit(size_t used, std::optional<KeyEvent> key) {
  if (!key) return Swallow(used);
  return {used, InputEvent(*key)};
}

// Character 0 marks a key that is known by its code alone, as the BIOS reports such keys.
KeyEvent Extended(uint8_t code) { return KeyEvent{0, code}; }
constexpr KeyEvent kEscKey{0x1B, scan::kEsc};

// The xterm modifier parameter is 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8). The BIOS
// knows one modifier per key; Alt wins over Ctrl, Ctrl over Shift.
Modifier ModifierOf(int param, bool alt_prefix) {
  // A missing parameter (0) and 1 both mean no modifier. Parameter 6 gives bits 5, Shift and Ctrl,
  // which is reported as Ctrl.
  int bits = param > 1 ? param - 1 : 0;
  if (alt_prefix || (bits & (2 | 8))) return Modifier::kAlt;
  if (bits & 4) return Modifier::kCtrl;
  if (bits & 1) return Modifier::kShift;
  return Modifier::kNone;
}

// These values index the rows of kNavScans, so both must keep the same order.
enum NavKey { kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel };

// Plain, Shift (the same as plain on the BIOS), Ctrl, Alt.
constexpr std::array<std::array<uint8_t, 4>, 10> kNavScans = {{
    {scan::kUp, scan::kUp, scan::kCtrlUp, scan::kAltUp},
    {scan::kDown, scan::kDown, scan::kCtrlDown, scan::kAltDown},
    {scan::kRight, scan::kRight, scan::kCtrlRight, scan::kAltRight},
    {scan::kLeft, scan::kLeft, scan::kCtrlLeft, scan::kAltLeft},
    {scan::kHome, scan::kHome, scan::kCtrlHome, scan::kAltHome},
    {scan::kEnd, scan::kEnd, scan::kCtrlEnd, scan::kAltEnd},
    {scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, scan::kAltPgUp},
    {scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, scan::kAltPgDn},
    {scan::kIns, scan::kIns, scan::kCtrlIns, scan::kAltIns},
    {scan::kDel, scan::kDel, scan::kCtrlDel, scan::kAltDel},
}};

// The modifier's value picks the column, so Modifier must count plain, Shift, Ctrl, Alt from 0.
KeyEvent Nav(NavKey key, Modifier modifier) {
  return Extended(kNavScans[key][static_cast<int>(modifier)]);
}

KeyEvent Function(int n, Modifier modifier) { return Extended(scan::FunctionKey(n, modifier)); }

KeyEvent PlainKey(uint8_t byte) {
  switch (byte) {
    // Terminals commonly send 7Fh for Backspace where the BIOS gives 08h, so the two codes change
    // places here.
    case 0x7F: return KeyEvent{0x08, scan::kBackspace};  // the Backspace key
    case 0x08: return KeyEvent{0x7F, scan::kBackspace};  // Ctrl-Backspace
    case 0x00: return Extended(0x03);                    // Ctrl-@
    default: return KeyEvent{byte, scan::ScanOfCharacter(byte)};
  }
}

std::optional<KeyEvent> AltKey(uint8_t byte) {
  if (auto code = scan::AltScanOf(byte)) return Extended(*code);
  return std::nullopt;
}

// Keys named by a final letter: cursor keys, F1..F4, Shift-Tab.
std::optional<KeyEvent> LetterKey(char final, Modifier modifier) {
  switch (final) {
    case 'A': return Nav(kUp, modifier);
    case 'B': return Nav(kDown, modifier);
    case 'C': return Nav(kRight, modifier);
    case 'D': return Nav(kLeft, modifier);
    case 'H': return Nav(kHome, modifier);
    case 'F': return Nav(kEnd, modifier);
    case 'P':
    case 'Q':
    case 'R':
    // The finals follow one another, so 'R' - 'P' + 1 gives F3.
    case 'S': return Function(final - 'P' + 1, modifier);
    case 'Z': return Extended(scan::kTab);
    default: return std::nullopt;
  }
}

// Keys of the VT220 form ESC [ number ~.
std::optional<KeyEvent> NumberedKey(int number, Modifier modifier) {
  switch (number) {
    // Terminals differ here: Home comes as 1 or 7, End as 4 or 8.
    case 1:
    case 7: return Nav(kHome, modifier);
    case 4:
    case 8: return Nav(kEnd, modifier);
    case 2: return Nav(kIns, modifier);
    case 3: return Nav(kDel, modifier);
    case 5: return Nav(kPgUp, modifier);
    case 6: return Nav(kPgDn, modifier);
    case 23: return Function(11, modifier);
    case 24: return Function(12, modifier);
    default: break;
  }
  // The numbering skips 16, hence two offsets: 15 is F5 and 17 is F6.
  if (number >= 11 && number <= 15) return Function(number - 10, modifier);
  if (number >= 17 && number <= 21) return Function(number - 11, modifier);
  // F13..F20 of VT220 and rxvt, Shift-F3..Shift-F10 of the Linux console.
  static constexpr std::array<int, 8> kShifted = {25, 26, 28, 29, 31, 32, 33, 34};
  for (size_t i = 0; i < kShifted.size(); ++i) {
    if (kShifted[i] == number) {
      // 25 at index 0 becomes Shift-F3 and 34 at index 7 Shift-F10; a modifier sent along replaces
      // the implied Shift.
      return Function(static_cast<int>(i) + 3,
                      modifier == Modifier::kNone ? Modifier::kShift : modifier);
    }
  }
  return std::nullopt;
}

// A key given by its character and modifiers (CSI u, xterm's modifyOtherKeys).
std::optional<KeyEvent> CharacterKey(int code, int param, bool alt_prefix) {
  int bits = param > 1 ? param - 1 : 0;
  bool alt = alt_prefix || (bits & (2 | 8));
  bool ctrl = bits & 4;
  bool shift = bits & 1;
  switch (code) {
    // Both codes mean the Backspace key here and Ctrl comes from the parameter, so this must not
    // go through PlainKey, which tells the two apart by the byte.
    case 8:
    case 127:
      if (alt) return Extended(scan::kAltBackspace);
      return ctrl ? KeyEvent{0x7F, scan::kBackspace} : KeyEvent{0x08, scan::kBackspace};
    case 9:
      if (alt) return Extended(scan::kAltTab);
      return shift ? Extended(scan::kTab) : KeyEvent{0x09, scan::kTab};
    case 13:
      if (alt) return Extended(scan::kAltEnter);
      return ctrl ? KeyEvent{0x0A, scan::kEnter} : KeyEvent{0x0D, scan::kEnter};
    case 27: return kEscKey;
    default: break;
  }
  if (code < 0x80) {
    auto byte = static_cast<uint8_t>(code);
    // Alt is tested before Ctrl, the same precedence as in ModifierOf; a character without an Alt
    // code gives no key.
    if (alt) return AltKey(byte);
    if (ctrl && ((byte >= 'a' && byte <= 'z') || (byte >= '@' && byte <= '_'))) {
      // Keeping the low five bits forms the control character: 'c' (63h) becomes 03h.
      return PlainKey(static_cast<uint8_t>(byte & 0x1F));
    }
    return PlainKey(byte);
  }
  // Characters outside ASCII carry scan code 0, as in ParseUtf8; those that CP437 lacks are
  // dropped.
  if (auto byte = UnicodeToCp437(static_cast<char32_t>(code))) return KeyEvent{*byte, 0};
  return std::nullopt;
}

std::optional<MouseEvent> Mouse(int buttons, int x, int y, bool released) {
  MouseEvent mouse;
  // Terminals count cells from 1, the event from 0; a 0 or a negative value is held at the first
  // cell.
  mouse.column = x > 0 ? x - 1 : 0;
  mouse.row = y > 0 ? y - 1 : 0;
  // The low two bits name the button, 32 marks motion and 64 the wheel: 65 is one step of the
  // wheel down. When no branch below applies, the action stays the one a MouseEvent starts with.
  mouse.button = buttons & 3;
  if (buttons & 64) {
    if (mouse.button > 1) return std::nullopt;  // sideways wheel
    mouse.action =
        mouse.button == 0 ? MouseEvent::Action::kWheelUp : MouseEvent::Action::kWheelDown;
  } else if (buttons & 32) {
    mouse.action = MouseEvent::Action::kMove;
  } else if (released || mouse.button == 3) {
    mouse.action = MouseEvent::Action::kRelease;
  }
  return mouse;
}

Step EmitMouse(size_t used, std::optional<MouseEvent> mouse) {
  if (!mouse) return Swallow(used);
  return {used, InputEvent(*mouse)};
}

// The numbers of a parameter string "1;5" (sub-parameters after ':' are ignored).
std::vector<int> Numbers(std::string_view text) {
  // There is at least one number, even for an empty string, so callers may read n[0] unchecked.
  std::vector<int> numbers(1, 0);
  bool in_sub = false;
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub && numbers.back() < 100000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

// A number left out and a number 0 both mean the default, as in "1;;5".
int Param(const std::vector<int>& numbers, size_t index, int fallback) {
  return index < numbers.size() && numbers[index] != 0 ? numbers[index] : fallback;
}

// The keys of a complete control sequence: ESC [ body final.
Step CsiKey(std::string_view body, char final, size_t used, bool alt) {
  char prefix = 0;
  if (!body.empty() && (body[0] == '<' || body[0] == '=' || body[0] == '>' || body[0] == '?')) {
    prefix = body[0];
    body.remove_prefix(1);
  }
  std::vector<int> n = Numbers(body);
  // Mouse reports carry a prefix too, so they must be picked out before prefixed sequences are
  // dropped.
  if (prefix == '<' && (final == 'M' || final == 'm')) {
    return EmitMouse(used, Mouse(n[0], Param(n, 1, 1), Param(n, 2, 1), final == 'm'));
  }
  if (prefix != 0) return Swallow(used);  // answers to queries we never make
  if (final >= 'a' && final <= 'd') {     // rxvt Shift-cursor keys
    // No Shift is passed on, since a cursor key has the same code with and without it.
    return Emit(used, LetterKey(final - 'a' + 'A', Modifier::kNone));
  }
  // modifyOtherKeys puts the modifier before the character: ESC [ 27;5;13~ is Ctrl-Enter. This
  // must come before the numbered keys, which also end in '~'.
  if (final == '~' && n[0] == 27 && n.size() >= 3) return Emit(used, CharacterKey(n[2], n[1], alt));
  if (final == 'u') return Emit(used, CharacterKey(n[0], Param(n, 1, 1), alt));
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    Modifier modifier = ModifierOf(Param(n, 1, 1), alt);
    if (final == '$') modifier = alt ? Modifier::kAlt : Modifier::kShift;  // rxvt
    if (final == '^' || final == '@') modifier = alt ? Modifier::kAlt : Modifier::kCtrl;
    return Emit(used, NumberedKey(n[0], modifier));
  }
  // ESC [ 1;5C arrives here with parameter 5, that is Ctrl, and gives Ctrl-Right.
  return Emit(used, LetterKey(final, ModifierOf(Param(n, 1, 1), alt)));
}

// ESC [ ..., from the byte after the '['.
Step ParseCsi(std::string_view s, size_t start, bool alt) {
  if (start >= s.size()) return NeedMore();
  // This form must be caught before the scan below, which would take the second '[' (5Bh) for the
  // final byte.
  if (s[start] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (start + 1 >= s.size()) return NeedMore();
    char c = s[start + 1];
    if (c < 'A' || c > 'E') return Swallow(start + 2);
    return Emit(start + 2, Function(c - 'A' + 1, alt ? Modifier::kAlt : Modifier::kNone));
  }
  size_t i = start;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // '$' lies below the range of final bytes, but rxvt ends its Shift keys with it.
    if ((c >= 0x40 && c <= 0x7E) || c == '$') break;
    // The offending byte is not used up: an ESC that starts the next key is parsed afresh.
    if (c < 0x20 || c > 0x7E) return Swallow(i);  // broken off: drop what came so far
    ++i;
  }
  // A sequence without an end is given up past the limit, so that buffer_ cannot grow without
  // bound.
  if (i >= s.size()) return i > kMaxSequence ? Swallow(i) : NeedMore();
  std::string_view body = s.substr(start, i - start);
  char final = s[i];
  if (final == 'M' && body.empty()) {  // X10 mouse: three bytes follow, each + 32
    if (i + 3 >= s.size()) return NeedMore();
    // The first column arrives as 33, becomes 1 here and 0 in Mouse.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]) - 32; };
    return EmitMouse(i + 4, Mouse(byte(1), byte(2), byte(3), false));
  }
  return CsiKey(body, final, i + 1, alt);
}

// ESC O ..., from the byte after the 'O'.
Step ParseSs3(std::string_view s, size_t start, bool alt) {
  size_t i = start;
  int param = 0;
  // Some terminals put the modifier before the final letter: ESC O 5 P is Ctrl-F1. The digit limit
  // keeps param below 1000.
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 3) {
    param = param * 10 + s[i++] - '0';
  }
  if (i >= s.size()) return NeedMore();
  char final = s[i];
  size_t used = i + 1;
  Modifier modifier = ModifierOf(param, alt);
  if (final >= 'a' && final <= 'd') {  // rxvt Ctrl-cursor keys
    return Emit(used, LetterKey(final - 'a' + 'A', alt ? Modifier::kAlt : Modifier::kCtrl));
  }
  // The keypad in application mode types its characters.
  static constexpr std::string_view kKeypadFinals = "jkmnopqrstuvwxyX";
  static constexpr std::string_view kKeypadChars = "*+-./0123456789=";
  // Both strings run in parallel: 'p' stands at index 5, and so does '0'.
  if (size_t at = kKeypadFinals.find(final); at != std::string_view::npos) {
    return Emit(used, PlainKey(static_cast<uint8_t>(kKeypadChars[at])));
  }
  if (final == 'M') return Emit(used, PlainKey(0x0D));
  return Emit(used, LetterKey(final, modifier));
}

// A typed character outside ASCII, as UTF-8.
Step ParseUtf8(std::string_view s) {
  auto lead = static_cast<unsigned char>(s[0]);
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0) return Swallow(1);
  char32_t code_point = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    // Checked byte by byte, so a wrong continuation is noticed before the full length has arrived.
    if (k >= s.size()) return NeedMore();
    auto next = static_cast<unsigned char>(s[k]);
    // The byte that broke the character stays in the buffer and is read as the start of the next
    // input.
    if ((next & 0xC0) != 0x80) return Swallow(k);
    code_point = (code_point << 6) | (next & 0x3F);
  }
  // An overlong form such as E0h 81h 81h works out at 41h and must not pass for a typed A.
  if (code_point < 0x80) return Swallow(length);
  auto byte = UnicodeToCp437(code_point);
  if (!byte) return Swallow(length);
  return Emit(length, KeyEvent{*byte, 0});
}

Step ParseEscape(std::string_view s) {
  if (s.size() < 2) return NeedMore();
  char second = s[1];
  // Alt-[ and Alt-O send the same two bytes as the start of a sequence. With nothing behind them
  // they wait, and ExpireFront reports them as Alt keys.
  if (second == '[') return ParseCsi(s, 2, false);
  if (second == 'O') return ParseSs3(s, 2, false);
  if (second == kEsc) {  // ESC ESC: an Alt-modified sequence, or Esc pressed twice
    if (s.size() < 3) return NeedMore();
    if (s[2] == '[') return ParseCsi(s, 3, true);
    if (s[2] == 'O') return ParseSs3(s, 3, true);
    // One ESC is used; the second may begin a sequence of its own, such as Alt-x after Esc.
    return Emit(1, kEscKey);
  }
  if (static_cast<unsigned char>(second) >= 0x80) return Swallow(1);  // type it plainly
  return Emit(2, AltKey(static_cast<uint8_t>(second)));
}

Step ParseFront(std::string_view s) {
  auto first = static_cast<unsigned char>(s[0]);
  if (first == kEsc) return ParseEscape(s);
  if (first < 0x80) return Emit(1, PlainKey(first));
  return ParseUtf8(s);
}

// The escape timeout passed with these bytes still incomplete.
Step ExpireFront(std::string_view s) {
  if (s[0] != kEsc) return Swallow(s.size());  // a cut-off character
  // When ESC ESC [ expires, the first ESC becomes the Esc key here; Decode then comes round again
  // and finds Alt-[ in the rest.
  if (s.size() == 1 || s[1] == kEsc) return Emit(1, kEscKey);
  if (s.size() == 2) return Emit(2, AltKey(static_cast<uint8_t>(s[1])));
  // A longer sequence that was cut off is dropped whole, so its tail does not turn up as typed
  // characters.
  return Swallow(s.size());
}

}  // namespace

// Gives mouse input a keyboard meaning: the left button is Enter, the right one Esc, and the wheel
// moves like the cursor keys. Moves and releases give no key, so a click does not count twice.
std::optional<KeyEvent> KeyOfMouse(const MouseEvent& mouse) {
  switch (mouse.action) {
    case MouseEvent::Action::kPress:
      if (mouse.button == 0) return KeyEvent{0x0D, scan::kEnter};
      if (mouse.button == 2) return kEscKey;
      return std::nullopt;
    case MouseEvent::Action::kWheelUp: return Extended(scan::kUp);
    case MouseEvent::Action::kWheelDown: return Extended(scan::kDown);
    default: return std::nullopt;
  }
}

void KeyDecoder::Feed(std::string_view bytes) {
  buffer_.append(bytes);
  Decode(false);
}

void KeyDecoder::Expire() { Decode(true); }

std::optional<InputEvent> KeyDecoder::Next() {
  if (events_.empty()) return std::nullopt;
  InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

void KeyDecoder::Decode(bool at_end) {
  size_t done = 0;
  while (done < buffer_.size()) {
    // A view into buffer_, which therefore must not change until the loop is done.
    std::string_view rest = std::string_view(buffer_).substr(done);
    Step step = ParseFront(rest);
    if (step.used == 0) {
      if (!at_end) break;
      // ExpireFront uses at least one byte, so with at_end set the loop empties the buffer.
      step = ExpireFront(rest);
    }
    if (step.event) events_.push_back(*step.event);
    done += step.used;
  }
  // Removes what was decoded in one go; an unfinished sequence moves to the front for the next
  // call.
  buffer_.erase(0, done);
}

}  // namespace zpm
