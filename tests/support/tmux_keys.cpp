#include "tests/support/tmux_keys.h"

#include <gtest/gtest.h>

namespace zpm::test {

void PressAndExpect(const TmuxSession& session, const std::string& key, std::string_view expect) {
  session.SendKeys({key});
  EXPECT_TRUE(session.WaitForText(expect)) << key << " -> " << expect << "\n"
                                           << session.CapturePane();
}

}  // namespace zpm::test
