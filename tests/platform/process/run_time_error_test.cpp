/*
 * Checks that a RunTimeError records where it was constructed: four characters for the file, a
 * colon, then the line in hexadecimal.
 */
#include "platform/process/run_time_error.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zpm {
namespace {

TEST(RunTimeError, ShowsTheThrowingPlaceAsSegmentAndOffset) {
  RunTimeError here(100);
  // The construction must stay directly above, because this line's number less one is the expected
  // offset.
  unsigned line = __LINE__ - 1;
  char offset[8];
  std::snprintf(offset, sizeof offset, "%04X", line);
  ASSERT_EQ(here.address().size(), 9u);
  EXPECT_EQ(here.address()[4], ':');
  EXPECT_EQ(here.address().substr(5), offset);
  EXPECT_EQ(here.code(), 100);
  EXPECT_EQ(std::string(here.what()), "Run-time error 100 at " + here.address());
  // The same file gives the same segment.
  EXPECT_EQ(RunTimeError(5).address().substr(0, 4), here.address().substr(0, 4));
}

}  // namespace
}  // namespace zpm
