#include <gtest/gtest.h>

#include "platform/terminal/terminal.h"

namespace zpm {
namespace {

TEST(TerminalStyle, DosAttributesBecomeCursesColours) {
  struct Case {
    uint8_t attribute;
    bool blink;
    int colours;
    CellStyle style;
  };
  // curses numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const std::vector<Case> cases = {
      {0x07, true, 16, {7, 0, false, false, false}},
      {0x01, true, 16, {4, 0, false, false, false}},   // DOS blue
      {0x03, true, 16, {6, 0, false, false, false}},   // DOS cyan
      {0x06, true, 16, {3, 0, false, false, false}},   // DOS brown
      {0x74, true, 16, {1, 7, false, false, false}},   // red on light grey
      {0x1E, true, 16, {11, 4, false, false, false}},  // yellow on blue
      {0x1E, true, 8, {3, 4, true, false, false}},     // eight colours: bold for bright
      {0x08, true, 16, {8, 0, false, false, false}},   // the shadow's dark grey
      {0x08, true, 8, {0, 0, true, false, false}},
      {0x9F, true, 16, {15, 4, false, true, false}},     // bit 7 blinks ...
      {0x9F, false, 16, {15, 12, false, false, false}},  // ... or brightens the background
      {0x70, true, 0, {7, 0, false, false, true}},       // no colours: reverse for a background
      {0x0F, true, 0, {7, 0, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.attribute) << " colours " << c.colours);
    EXPECT_EQ(StyleOfAttribute(c.attribute, c.blink, c.colours), c.style);
  }
}

TEST(TerminalStyle, RenderTextShowsEveryByteAsItsGlyph) {
  VideoBuffer buffer(4, 2);
  buffer.Set(1, 1, {0xC9, 0x1E});
  buffer.Set(2, 1, {0x1B, 0x07});
  buffer.Set(3, 1, {0x00, 0x07});
  buffer.Set(4, 2, {0x07, 0x07});
  EXPECT_EQ(RenderText(buffer), (std::vector<std::string>{"╔←  ", "   •"}));
}

}  // namespace
}  // namespace zpm
