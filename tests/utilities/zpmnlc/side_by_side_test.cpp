/*
 * Checks that RunSideBySide returns or throws only after both jobs have ended, whichever of them
 * fails. Callers depend on this when their jobs capture locals by reference, as here, because
 * those locals may be gone afterwards.
 */
#include "utilities/zpmnlc/side_by_side.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zpm {
namespace {

TEST(RunSideBySide, BothJobsRunAndAFailureReachesTheCallerAfterBoth) {
  int first = 0;
  int second = 0;
  RunSideBySide([&] { first = 1; }, [&] { second = 2; });
  EXPECT_EQ(first + second, 3);

  bool other_ran = false;
  EXPECT_THROW(RunSideBySide([] { throw std::runtime_error("beside"); }, [&] { other_ran = true; }),
               std::runtime_error);
  EXPECT_TRUE(other_ran);
  bool beside_ran = false;
  EXPECT_THROW(
      RunSideBySide([&] { beside_ran = true; }, [] { throw std::runtime_error("caller"); }),
      std::runtime_error);
  EXPECT_TRUE(beside_ran);
}

}  // namespace
}  // namespace zpm
