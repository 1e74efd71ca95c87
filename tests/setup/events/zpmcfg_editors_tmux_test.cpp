// The real zpmcfg reaches the editors from its Main menu: a missing EVENT.MGR is made
// with its default event, and NODELIST.MGR shows its fixed first entry.
#include <gtest/gtest.h>

#include "tests/setup/zpmcfg_tmux.h"

namespace zpm::test {
namespace {

TEST(ZpmcfgEditors, TheMainMenuOpensTheEventAndNodelistManagers) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ZpmcfgOnDefaults home;
  TempDir& dir = home.dir;
  TmuxSession session(ZpmcfgCommand(), home.Options());
  ASSERT_TRUE(session.WaitForText("Main menu")) << session.CapturePane();
  session.SendKeys({"Down", "Down", "Enter"});  // Event manager
  ASSERT_TRUE(session.WaitForText("@    Default event       -------A  00:00   00:01"))
      << session.CapturePane();
  EXPECT_TRUE(dir.Exists("mgr/EVENT.MGR"));
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Event configuration")) << session.CapturePane();
  session.SendKeys({"Down", "Enter"});  // Nodelist manager
  ASSERT_TRUE(session.WaitForText("NODEDIFF")) << session.CapturePane();
  session.SendKeys({"Escape"});
  EXPECT_TRUE(session.WaitForText("Automatical nodelist updating")) << session.CapturePane();
}

}  // namespace
}  // namespace zpm::test
