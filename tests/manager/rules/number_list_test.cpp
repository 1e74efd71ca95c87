/*
 * Checks InNumberList against a table: ranges include both ends, blanks and empty items do no
 * harm, and a range with one bad end matches nothing, so "3-y" does not even hold 3.
 */
#include "manager/rules/number_list.h"

#include <gtest/gtest.h>

namespace zpm {
namespace {

TEST(NumberList, NumbersAndRanges) {
  struct Case {
    const char* list;
    int64_t value;
    bool in;
  };
  // A leading zero prevents a match, "03" not holding 3, and "12" is one number and not the digits
  // 1 and 2.
  const Case cases[] = {
      {"1,3-5,7", 4, true}, {"1,3-5,7", 6, false},    {"1,3-5,7", 1, true}, {"1,3-5,7", 7, true},
      {"1,3-5,7", 5, true}, {"1, 3 - 5 ,7", 3, true}, {"x-5,2", 4, false},  {"3-y", 3, false},
      {"", 0, false},       {"03", 3, false},         {"12", 1, false},     {",,2,", 2, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InNumberList(c.list, c.value), c.in) << c.list << " " << c.value;
  }
}

}  // namespace
}  // namespace zpm
