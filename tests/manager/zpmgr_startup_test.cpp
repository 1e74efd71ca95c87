// The real zpmgr in a terminal: startup failures, the usage text and the exits.
#include <gtest/gtest.h>

#include "tests/manager/zpmgr_session.h"

namespace zpm::test {
namespace {

class ZpmgrStartup : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  Installation installation_;
};

TEST_F(ZpmgrStartup, SmokeShowsTheStatusScreenAndQuitsWithAltQ) {
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation_));
  ASSERT_TRUE(session.WaitForText("Press Alt-H for help")) << session.CapturePane();
  std::cerr << session.CapturePane();
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10) << session.CapturePane();
}

}  // namespace
}  // namespace zpm::test
