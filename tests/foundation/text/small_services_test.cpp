/*
 * Exercises the small text and bit helpers with literal inputs and expected results. The tests
 * share no state, so each can be read and run alone. Where a table drives a test, the loop streams
 * the input of the row, which is how a failed row is told from its neighbours.
 */
#include <gtest/gtest.h>

#include "foundation/text/bit_sets.h"
#include "foundation/text/fido_address.h"
#include "foundation/text/number_texts.h"
#include "foundation/text/text_trim.h"

namespace zpm {
namespace {

TEST(NumberTexts, PaddingGroupingAndHex) {
  EXPECT_EQ(PadLeft(7, 3, '0'), "007");
  EXPECT_EQ(PadLeft(1234, 2, ' '), "1234");
  EXPECT_EQ(PadLeft(-5, 4, ' '), "  -5");
  struct Case {
    int64_t value;
    const char* text;
  };
  // The rows sit on both sides of a group boundary: 999 stays whole and 1000 gets its first
  // separator. In -999 the sign does not count as a digit, so no separator follows it.
  const Case grouped[] = {{0, "0"},          {999, "999"},
                          {1000, "1.000"},   {1234567, "1.234.567"},
                          {-1234, "-1.234"}, {2147483647, "2.147.483.647"},
                          {-999, "-999"},    {100000, "100.000"}};
  for (const Case& c : grouped) EXPECT_EQ(Grouped(c.value, '.'), c.text) << c.value;
  EXPECT_EQ(Hex2(0x0A), "0A");
  EXPECT_EQ(Hex4(0xBEEF), "BEEF");
  EXPECT_EQ(Hex8(0x00C0FFEE), "00C0FFEE");
}

TEST(NumberTexts, ReadNumberTakesOnlyWholeNumbers) {
  EXPECT_EQ(ReadNumber("42"), 42);
  EXPECT_EQ(ReadNumber("-7"), -7);
  // The twenty nines exceed what 64 bits can hold, so overflow has to give no value, not a wrapped
  // or clamped one.
  for (const char* bad : {"", "-", "4 2", " 42", "42x", "0x10", "99999999999999999999"}) {
    EXPECT_FALSE(ReadNumber(bad).has_value()) << bad;
  }
}

TEST(FidoAddress, TextAndParsing) {
  EXPECT_EQ(AddressText({2, 220, 5, 0}), "2:220/5");
  EXPECT_EQ(AddressText({2, 220, 5, 1}), "2:220/5.1");
  struct Case {
    const char* text;
    FidoAddress address;
  };
  // Parts that are left out become 0, except that a missing net takes the zone: "2:5" gives {2, 2,
  // 5, 0}. An unreadable or out-of-range part ends the reading with the same defaults, so
  // "2:70000/5" gives {2, 2, 0, 0} and its 5 is not used.
  const Case cases[] = {
      {"2:220/5.1", {2, 220, 5, 1}}, {"220/5", {0, 220, 5, 0}},     {"2:5", {2, 2, 5, 0}},
      {"5", {0, 0, 5, 0}},           {" 2:220/5 ", {2, 220, 5, 0}}, {"2:220/5.", {2, 220, 5, 0}},
      {"x:220/5", {0, 0, 0, 0}},     {"2:x/5", {2, 2, 0, 0}},       {"2:220/x", {2, 220, 0, 0}},
      {"2:70000/5", {2, 2, 0, 0}},   {"2:-1/5", {2, 2, 0, 0}},      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseAddress(c.text), c.address) << c.text;
}

TEST(BitSets, BitsOfBytesAndWords) {
  uint16_t word = 0;
  SetBit(word, 10);
  SetBit(word, 0);
  EXPECT_EQ(word, 0x0401);
  ClearBit(word, 0);
  EXPECT_TRUE(BitIsSet(word, 10));
  EXPECT_FALSE(BitIsSet(word, 0));
  uint8_t byte = 0;
  SetBit(byte, 8);   // beyond a byte: no bit
  SetBit(byte, 33);  // modulo 32: bit 1
  EXPECT_EQ(byte, 0x02);
}

TEST(TextTrim, FillerCharacters) {
  // The length is passed because the literal begins with a NUL, at which a plain C string would
  // end.
  const std::string padded("\0 \xFFtext \xFF\0", 10);
  EXPECT_EQ(TrimRight(padded), std::string("\0 \xFFtext", 7));
  EXPECT_EQ(TrimLeft(padded), std::string("text \xFF\0", 7));
  EXPECT_EQ(Trim(padded), "text");
  EXPECT_EQ(Trim("  \xFF "), "");
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
}

}  // namespace
}  // namespace zpm
