// The CRC of a nodelist file read on its own must cover exactly the bytes the line
// reader hands out after the first line: from the first line feed to the first 1Ah.
#include "utilities/zpmnlc/nodelist_crc.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace zpm::test {
namespace {

TEST(NodelistFileCrc, CoversTheBytesAfterTheFirstLineUpToTheEndMark) {
  // A body longer than one read block, so the first 1Ah lies in the second.
  std::string long_body(size_t{3} << 19, 'x');
  struct Case {
    const char* what;
    std::string text;
    std::string covered;
  };
  const Case cases[] = {
      {"a distributed list", ";A header\r\n,1,A\r\n,2,B\r\n\x1a", ",1,A\r\n,2,B\r\n"},
      {"no end mark", ";A header\r\n,1,A\r\n", ",1,A\r\n"},
      {"bytes after the end mark", ";A\r\n,1\r\n\x1a,2\r\n\x1a", ",1\r\n"},
      {"an end mark in the first line", ";A\x1a\r\n,1\r\n", ""},
      {"no line feed at all", ";A header", ""},
      {"an empty file", "", ""},
      {"a long body", ";A\r\n" + long_body + "\x1a,1\r\n", long_body},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("LIST", c.text);
    EXPECT_EQ(NodelistFileCrc(dir.Path("LIST")), Crc16Xmodem(0, c.covered));
  }
  EXPECT_EQ(NodelistFileCrc(dir.Path("MISSING")), std::nullopt);
}

}  // namespace
}  // namespace zpm::test
