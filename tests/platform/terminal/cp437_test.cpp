#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zpm {
namespace {

TEST(Cp437, EveryByteHasADistinctPrintableGlyph) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_TRUE(glyph >= 0x20 && (glyph < 0x7F || glyph >= 0xA0)) << "byte " << byte;
    if (byte != 0x00 && byte != 0x20) {
      EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte;
    }
  }
}

TEST(Cp437, KnownGlyphs) {
  EXPECT_EQ(Cp437ToUtf8("\x01\x07\x1b\x7f"), "\u263A\u2022\u2190\u2302");
  EXPECT_EQ(Cp437ToUtf8("\xc9\xcd\xbb\xba\xc8\xbc"), "\u2554\u2550\u2557\u2551\u255A\u255D");
  EXPECT_EQ(Cp437ToUtf8("\xb0\xdb\xe1\xfe"), "\u2591\u2588\u00DF\u25A0");
  EXPECT_EQ(Cp437ToUtf8("Z\x84rich"), "Z\u00E4rich");
}

TEST(Cp437, TypedCharactersMapBack) {
  for (int byte = 0x80; byte < 256; ++byte) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(byte))), byte);
  }
  EXPECT_EQ(UnicodeToCp437(U'\x1b'), 0x1B);            // typed ASCII stays itself
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), std::nullopt);  // a pasted smiley is no Ctrl-A
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);
}

TEST(Cp437, TextForPeopleIsUtf8AndReadsBack) {
  struct Case {
    std::string cp437;  // as the screen holds it
    std::string utf8;   // as the file holds it
    std::string read;   // the file read back
  };
  const std::vector<Case> cases = {
      {"\xC0"
       "Executing\r\n",
       "\u2514Executing\r\n",
       "\xC0"
       "Executing\r\n"},
      {"Z\x84rich\tK\x94ln\f\n", "Z\u00E4rich\tK\u00F6ln\f\n", "Z\x84rich\tK\x94ln\f\n"},
      // Control bytes other than tab, line and page ends become their glyphs and come
      // back as the same bytes; NUL is a blank, as on the screen.
      {std::string("\x1B[2J\x00\x7F", 6), "\u2190[2J \u2302", "\x1B[2J \x7F"},
      // Well-formed UTF-8 (a host path) is kept; the bytes of a broken or overlong
      // sequence are CP437 glyphs each.
      {"/home/j\xC3\xBCrgen", "/home/j\u00FCrgen", "/home/j\x81rgen"},
      {"\xC3(\xE2\x94", "\u251C(\u0393\u00F6", "\xC3(\xE2\x94"},
      {"\xC0\x80", "\u2514\u00C7", "\xC0\x80"},
      {"\xE2\x82\xAC 5", "\u20AC 5", "? 5"},  // a euro sign has no glyph in code page 437
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Cp437ToUtf8Text(c.cp437), c.utf8);
    EXPECT_EQ(Utf8TextToCp437(c.utf8), c.read);
  }
}

TEST(Cp437, OlderCp437LinesReadAsTheyAreBesideNewerUtf8Lines) {
  // A log that an older version wrote in CP437 and this one appended to in UTF-8.
  const std::string mixed =
      "+ 10:00.00  \xC0"
      "Executing 'OLD.BAT'\r\n"
      "+ 10:01.00  M\x81ller \xE1\x84\x81\r\n"  // CP437 bytes that form a UTF-8 sequence
      "+ 11:00.00  \u2514Executing 'NEW.BAT'\r\n"
      "+ 11:01.00  M\u00FCller";
  EXPECT_EQ(Utf8TextToCp437(mixed),
            "+ 10:00.00  \xC0"
            "Executing 'OLD.BAT'\r\n"
            "+ 10:01.00  M\x81ller \xE1\x84\x81\r\n"
            "+ 11:00.00  \xC0"
            "Executing 'NEW.BAT'\r\n"
            "+ 11:01.00  M\x81ller");
}

}  // namespace
}  // namespace zpm
