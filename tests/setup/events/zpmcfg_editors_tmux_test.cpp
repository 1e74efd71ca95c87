// The real zpmcfg reaches the editors from its Main menu: a missing EVENT.MGR is made
// with its default event, and NODELIST.MGR shows its fixed first entry.
#include <gtest/gtest.h>

#include "foundation/new_configuration.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace zpm::test {
namespace {

TEST(ZpmcfgEditors, TheMainMenuOpensTheEventAndNodelistManagers) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.MakeDir("mgr");
  {
    ScopedEnv temp("TEMP", "/tmp");
    dir.WriteBytes("mgr/SETUP.MGR", DefaultConfiguration().raw());
  }
  TmuxSession::Options options;
  options.environment = {{"ZPMGR", dir.Path("mgr")},
                         {"ZP", ""},
                         {"TEMP", "/tmp"},
                         {"TERM", "xterm-256color"},
                         {"LANG", "C.UTF-8"}};
  TmuxSession session({"sh", "-c", "cd \"$ZPMGR\" && exec \"$0\"", ZPM_ZPMCFG}, options);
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
