// Names from other systems made safe to show: every control character as an escape.
#include "foundation/text/visible_text.h"

#include <gtest/gtest.h>

namespace zpm {
namespace {

TEST(VisibleText, ControlCharactersBecomeEscapesAndEverythingElseStays) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"NODELIST.107", "NODELIST.107"},
      {"", ""},
      {"a\x1b]0;title\x07", "a\\x1B]0;title\\x07"},
      {"line\r\n! forged", "line\\x0D\\x0A! forged"},
      {std::string("nul\0tab\t", 8), "nul\\x00tab\\x09"},
      {"del\x7f", "del\\x7F"},
      // CP437 letters and UTF-8 text stay; a C1 control in UTF-8 (CSI) does not.
      {"M\x81ller \xc3\xbc \xc2\xa2", "M\x81ller \xc3\xbc \xc2\xa2"},
      {"\xc2\x9b"
       "2J",
       "\\xC2\\x9B2J"},
      {"end\xc2", "end\xc2"},
      {"back\\slash", "back\\slash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(VisibleText(c.text), c.shown);
  }
}

}  // namespace
}  // namespace zpm
