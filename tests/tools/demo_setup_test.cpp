// The demo installation edited through Alt-C: the manager runs zpmcfg on the demo's
// SETUP.MGR, the change is saved and the manager goes on with it.
#include <gtest/gtest.h>

#include "foundation/config/config_record.h"
#include "tests/support/tmux_keys.h"
#include "tests/support/tmux_session.h"
#include "tests/tools/demo_environment.h"
#include "tools/zpmdemo/demo_install.h"

namespace zpm::demo::test {
namespace {

using zpm::test::PressAndExpect;
using zpm::test::TmuxSession;

TEST(DemoSetup, AltCEditsTheDemoConfiguration) {
  if (!zpm::test::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  DemoEnvironment environment;
  zpm::test::TempDir& dir = environment.dir;
  InstallReport report = InstallDemo(dir.path());
  // The last report line is shown on failure; the empty case is tested first because back() needs
  // at least one line.
  ASSERT_TRUE(report.ok) << (report.lines.empty() ? "" : report.lines.back());
  TmuxSession session(DemoZpmgrCommand(), environment.TmuxOptions({{"PROMPT", "$p$g"}}));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  PressAndExpect(session, "M-c", "Main menu");
  PressAndExpect(session, "Enter", "Site information");
  PressAndExpect(session, "Enter", "ZPM Demo System");
  // No screen text is awaited between this Enter and the typing, as the field already shows its
  // old value.
  session.SendKeys({"Enter"});
  session.SendText("Demo Renamed");
  // The blank after the name matters: leftovers of the longer old name directly behind the new one
  // would not match.
  PressAndExpect(session, "Enter", "Demo Renamed ");
  // The newline matches only where the title ends its screen line, so the same words followed by
  // other text do not count.
  PressAndExpect(session, "Escape", "Site information\n");
  PressAndExpect(session, "Escape", "Miscellaneous system options");
  PressAndExpect(session, "Escape", "Save changes? (Y,N)");
  session.SendText("y");
  // The manager's screen must be back before SETUP.MGR is read, otherwise the file could still
  // hold the old name.
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  ConfigRecord saved(ByteRecord(kConfigSize, dir.ReadBytes("mgr/SETUP.MGR")));
  EXPECT_EQ(saved.Get(cfg::kName), "Demo Renamed");
  session.SendKeys({"M-q"});
  EXPECT_TRUE(session.WaitForText("errorlevel 10")) << session.CapturePane();
}

}  // namespace
}  // namespace zpm::demo::test
