/*
 * Checks the code page in both directions: the 256 bytes become printable characters, and those
 * from 80h up must map back from their own glyph.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace zpm {
namespace {

TEST(Cp437, EveryByteHasADistinctPrintableGlyph) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_TRUE(glyph >= 0x20 && (glyph < 0x7F || glyph >= 0xA0)) << "byte " << byte;
    // 00h and 20h may share a glyph, so neither takes part in the check for duplicates.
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
  // Lower bytes are left out because their glyphs need not map back: U+263A, the glyph of 01h,
  // gives no byte.
  for (int byte = 0x80; byte < 256; ++byte) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(byte))), byte);
  }
  EXPECT_EQ(UnicodeToCp437(U'\x1b'), 0x1B);            // typed ASCII stays itself
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), std::nullopt);  // a pasted smiley is no Ctrl-A
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);
}

}  // namespace
}  // namespace zpm
