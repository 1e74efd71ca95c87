/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the events it queues with the expected
 * keys, given as a character and a scan code, or with mouse events. Bytes go in through Feed,
 * Expire stands for the escape timeout and settles what is still undecided, and Next hands out
 * events until it has none. The decoder keeps unfinished sequences between calls, so the tests
 * cover input that arrives whole, in single bytes, cut off or malformed. The last tests check the
 * key a mouse event stands for and the names given to keys.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/scan_codes.h"

namespace zpm {
namespace {

// A key without a character: the character is 0 and the scan code alone tells which key it is.
KeyEvent Ext(uint8_t code) { return KeyEvent{0, code}; }

// Takes the decoder by reference, so bytes it has not decided on yet stay in it for a later Feed
// or Expire.
std::vector<InputEvent> Drain(KeyDecoder& decoder) {
  std::vector<InputEvent> events;
  while (auto event = decoder.Next()) events.push_back(*event);
  return events;
}

// Feeds everything at once, then lets the escape timeout pass.
std::vector<InputEvent> DecodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  decoder.Expire();
  return Drain(decoder);
}

// Drops mouse events, so an input that wrongly decodes to one shows up here as a missing key.
std::vector<KeyEvent> Keys(const std::vector<InputEvent>& events) {
  std::vector<KeyEvent> keys;
  for (const InputEvent& e : events) {
    if (auto key = std::get_if<KeyEvent>(&e)) keys.push_back(*key);
  }
  return keys;
}

// The bytes are a std::string because one case is a single NUL, which a C string could not hold.
struct KeyCase {
  std::string bytes;
  KeyEvent key;
};

// In the sequences with a modifier, that parameter is 1 plus Shift 1, Alt 2 and Ctrl 4: "15;5" is
// Ctrl with F5, and "21;7" is Ctrl and Alt with F10, which is expected to give the Alt code 0x71.
// Literals such as "\x1b" "c" are split because a hex escape would take the following hex digit as
// its own.
const std::vector<KeyCase>& KeyCases() {
  static const std::vector<KeyCase> cases = {
      // Function keys as xterm, VT220, the Linux console and rxvt send them.
      {"\x1bOP", Ext(0x3B)},
      {"\x1b[11~", Ext(0x3B)},
      {"\x1b[[A", Ext(0x3B)},
      {"\x1b[[E", Ext(0x3F)},
      {"\x1b[15~", Ext(0x3F)},
      {"\x1b[21~", Ext(0x44)},
      {"\x1b[23~", Ext(0x85)},
      {"\x1b[24~", Ext(0x86)},
      {"\x1b[1;2P", Ext(0x54)},
      {"\x1bO2P", Ext(0x54)},
      {"\x1b[15;2~", Ext(0x58)},
      {"\x1b[28~", Ext(0x58)},
      {"\x1b[24;2~", Ext(0x88)},
      {"\x1b[23$", Ext(0x87)},
      {"\x1b[1;5P", Ext(0x5E)},
      {"\x1b[15;5~", Ext(0x62)},
      {"\x1b[11^", Ext(0x5E)},
      {"\x1b[24;5~", Ext(0x8A)},
      {"\x1b[18;3~", Ext(0x6E)},
      {"\x1b\x1bOP", Ext(0x68)},
      {"\x1b\x1b[18~", Ext(0x6E)},
      {"\x1b[1;3S", Ext(0x6B)},
      {"\x1b[24;3~", Ext(0x8C)},
      {"\x1b[21;7~", Ext(0x71)},
      // Cursor and editing keys, plain and modified.
      {"\x1b[A", Ext(0x48)},
      {"\x1bOB", Ext(0x50)},
      {"\x1b[C", Ext(0x4D)},
      {"\x1b[D", Ext(0x4B)},
      {"\x1b[1;2A", Ext(0x48)},
      {"\x1b[1;5D", Ext(0x73)},
      {"\x1b[1;5C", Ext(0x74)},
      {"\x1bOd", Ext(0x73)},
      {"\x1b[1;3A", Ext(0x98)},
      {"\x1b\x1b[B", Ext(0xA0)},
      {"\x1b[H", Ext(0x47)},
      {"\x1b[F", Ext(0x4F)},
      {"\x1bOH", Ext(0x47)},
      {"\x1b[1~", Ext(0x47)},
      {"\x1b[4~", Ext(0x4F)},
      {"\x1b[7~", Ext(0x47)},
      {"\x1b[8~", Ext(0x4F)},
      {"\x1b[5~", Ext(0x49)},
      {"\x1b[6~", Ext(0x51)},
      {"\x1b[2~", Ext(0x52)},
      {"\x1b[3~", Ext(0x53)},
      {"\x1b[5;5~", Ext(0x84)},
      {"\x1b[6;5~", Ext(0x76)},
      {"\x1b[5^", Ext(0x84)},
      {"\x1b[1;5H", Ext(0x77)},
      {"\x1b[1;5F", Ext(0x75)},
      {"\x1b[3;5~", Ext(0x93)},
      {"\x1b[Z", Ext(0x0F)},
      // Alt and a key.
      {"\x1bq", Ext(0x10)},
      {"\x1bQ", Ext(0x10)},
      {"\x1bz", Ext(0x2C)},
      {"\x1bh", Ext(0x23)},
      {"\x1b"
       "c",
       Ext(0x2E)},
      {"\x1bx", Ext(0x2D)},
      {"\x1b"
       "1",
       Ext(0x78)},
      {"\x1b"
       "0",
       Ext(0x81)},
      {"\x1b=", Ext(0x83)},
      {"\x1b\x7f", Ext(0x0E)},
      {"\x1b\r", Ext(0x1C)},
      {"\x1b[113;3u", Ext(0x10)},
      // Plain bytes: characters with their scan codes, the two backspaces.
      {"a", {'a', 0x1E}},
      {"Q", {'Q', 0x10}},
      {" ", {' ', 0x39}},
      {"\r", {0x0D, 0x1C}},
      {"\t", {0x09, 0x0F}},
      {"\x7f", {0x08, 0x0E}},
      {"\x08", {0x7F, 0x0E}},
      {"\x03", {0x03, 0x2E}},
      {"\x13", {0x13, 0x1F}},
      {"\x11", {0x11, 0x10}},
      {"\x1a", {0x1A, 0x2C}},
      {std::string(1, '\0'), Ext(0x03)},
      {"\x1b[127;5u", {0x7F, 0x0E}},
      {"\x1b[27;5;127~", {0x7F, 0x0E}},
      {"\x1b[97;5u", {0x01, 0x1E}},
      {"\x1bOM", {0x0D, 0x1C}},
      {"\x1bOq", {'1', 0x02}},
      // Typed UTF-8 becomes CP437.
      {"\xc3\xa4", {0x84, 0}},
      {"\xe2\x95\x94", {0xC9, 0}},
      {"\xc3\x9f", {0xE1, 0}},
  };
  return cases;
}

TEST(KeyDecoder, DecodesEverySequenceWholeOrByteByByte) {
  for (const KeyCase& c : KeyCases()) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Keys(DecodeAll(c.bytes)), std::vector<KeyEvent>{c.key});

    // Bytes that trickle in one at a time give the same key, and only once complete.
    KeyDecoder decoder;
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      decoder.Feed(c.bytes.substr(i, 1));
      // Every proper prefix must stay silent, so a sequence belongs in the table only if none of
      // its beginnings is already a key without the timeout.
      if (i + 1 < c.bytes.size()) {
        EXPECT_TRUE(Drain(decoder).empty()) << "after byte " << i;
      }
    }
    decoder.Expire();
    EXPECT_EQ(Keys(Drain(decoder)), std::vector<KeyEvent>{c.key});
  }
}

// An ESC byte may be the Esc key or the start of a sequence, so nothing comes out until more bytes
// or Expire decide.
TEST(KeyDecoder, EscapeWaitsForTheTimeout) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Pending());
  EXPECT_FALSE(decoder.Next());
  decoder.Expire();
  EXPECT_EQ(Keys(Drain(decoder)), (std::vector<KeyEvent>{{0x1B, 0x01}}));

  // A letter after the timeout is a letter, not Alt and the letter.
  decoder.Feed("q");
  EXPECT_EQ(Keys(Drain(decoder)), (std::vector<KeyEvent>{{'q', 0x10}}));

  struct Case {
    std::string bytes;
    std::vector<KeyEvent> keys;
  };
  // What the timeout makes of an unfinished sequence depends on where it stopped: ESC and one
  // character become Alt and that character, while a sequence already inside its parameters is
  // dropped. Two ESCs before a plain letter give Esc and then the Alt key, unlike the two ESCs
  // before a whole function key sequence in KeyCases, which give one Alt key.
  const std::vector<Case> cases = {
      {"\x1b\x1b", {{0x1B, 0x01}, {0x1B, 0x01}}},
      {"\x1b[", {Ext(0x1A)}},  // Alt-[
      {"\x1bO", {Ext(0x18)}},  // Alt-O
      {"\x1b\x1bq", {{0x1B, 0x01}, Ext(0x10)}},
      {"\x1b\x1b[", {{0x1B, 0x01}, Ext(0x1A)}},
      {"\x1b[1;5", {}},  // cut off: dropped, not typed
      {"\xc3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Keys(DecodeAll(c.bytes)), c.keys);
  }
}

// No separator marks the end of a sequence: "\x1bOP" must stop at the P, so that the b after it is
// still typed as a letter.
TEST(KeyDecoder, MixedStreamKeepsOrder) {
  EXPECT_EQ(Keys(DecodeAll("a\x1bOPb\x1b[A\x1bq\r")),
            (std::vector<KeyEvent>{
                {'a', 0x1E}, Ext(0x3B), {'b', 0x30}, Ext(0x48), Ext(0x10), {0x0D, 0x1C}}));
}

TEST(KeyDecoder, SwallowsUnknownAndHostileInput) {
  struct Case {
    std::string bytes;
    std::vector<KeyEvent> keys;
  };
  // The trailing x shows that the decoder is back in step after the bad input: it must come out as
  // a plain x, neither swallowed nor turned into Alt-X.
  const std::vector<Case> cases = {
      {"\x1b[99~x", {{'x', 0x2D}}},
      {"\x1b[?1;2cx", {{'x', 0x2D}}},  // a device attributes answer
      {"\x1b[200~x", {{'x', 0x2D}}},   // paste bracket
      {"\x1b[1\x03", {{0x03, 0x2E}}},  // broken off by a control character
      {"\x1b[" + std::string(200, '1') + "~x", {{'x', 0x2D}}},
      {"\xff\xfe\x80x", {{'x', 0x2D}}},  // not UTF-8
      {"\xe2\x82\xac", {}},              // the euro sign has no CP437 glyph
      {"\xe0\x80\x9b", {}},              // an overlong ESC is not an ESC
      {"\x1b[[Z", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Keys(DecodeAll(c.bytes)), c.keys);
  }
}

// Reports count columns and rows from 1 and events from 0, so "0;10;5" gives 9 and 4. In the X10
// form each value is a byte with 32 added: "#*+" is 35, 42, 43, thus 3, 10, 11, which gives a
// release with button 3 at 9 and 10. A left press stands for Enter, a right press for Esc and the
// wheel for the cursor keys; the release, move and middle press cases have no key.
TEST(KeyDecoder, MouseReports) {
  using A = MouseEvent::Action;
  struct Case {
    std::string bytes;
    MouseEvent mouse;
    std::optional<KeyEvent> key;
  };
  const std::vector<Case> cases = {
      {"\x1b[<0;10;5M", {A::kPress, 0, 9, 4}, KeyEvent{0x0D, 0x1C}},
      {"\x1b[<2;3;4M", {A::kPress, 2, 2, 3}, KeyEvent{0x1B, 0x01}},
      {"\x1b[<0;10;5m", {A::kRelease, 0, 9, 4}, std::nullopt},
      {"\x1b[<64;1;1M", {A::kWheelUp, 0, 0, 0}, Ext(0x48)},
      {"\x1b[<65;80;25M", {A::kWheelDown, 1, 79, 24}, Ext(0x50)},
      {"\x1b[<32;7;8M", {A::kMove, 0, 6, 7}, std::nullopt},
      {"\x1b[<1;7;8M", {A::kPress, 1, 6, 7}, std::nullopt},
      {"\x1b[M !!", {A::kPress, 0, 0, 0}, KeyEvent{0x0D, 0x1C}},  // X10 form
      {"\x1b[M#*+", {A::kRelease, 3, 9, 10}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    std::vector<InputEvent> events = DecodeAll(c.bytes);
    // A report must give a single event; the matching key is not queued beside it but asked for
    // through KeyOfMouse.
    ASSERT_EQ(events.size(), 1u);
    const auto* mouse = std::get_if<MouseEvent>(&events[0]);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(*mouse, c.mouse);
    EXPECT_EQ(KeyOfMouse(*mouse), c.key);
  }
}

TEST(KeyName, NamesKeysForDiagnostics) {
  struct Case {
    KeyEvent key;
    const char* name;
  };
  // The name depends on both fields: scan code 0x0E is Backspace with character 0x08 but
  // Ctrl-Backspace with 0x7F. The last two cases have no name and fall back to hexadecimal values,
  // leaving out the character when it is 0.
  const std::vector<Case> cases = {
      {Ext(0x3B), "F1"},
      {Ext(0x58), "Shift-F5"},
      {Ext(0x10), "Alt-Q"},
      {Ext(0x6E), "Alt-F7"},
      {Ext(0x86), "F12"},
      {Ext(0x8A), "Ctrl-F12"},
      {Ext(0x84), "Ctrl-PgUp"},
      {Ext(0x76), "Ctrl-PgDn"},
      {Ext(0x2D), "Alt-X"},
      {Ext(0x78), "Alt-1"},
      {Ext(0x27), "Alt-;"},
      {Ext(0x0F), "Shift-Tab"},
      {{0x0D, 0x1C}, "Enter"},
      {{0x7F, 0x0E}, "Ctrl-Backspace"},
      {{0x08, 0x0E}, "Backspace"},
      {{'a', 0x1E}, "'a'"},
      {{0x03, 0x2E}, "Ctrl-C"},
      {Ext(0xF0), "scan F0h"},
      {{0x84, 0}, "char 84h scan 00h"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.key), c.name);
}

}  // namespace
}  // namespace zpm
