// The real zpmgr killed while one of its utilities runs: the next start removes the
// ZPSHELL.MGR the killed run left and says once that the last run did not end
// cleanly; a second zpmgr that starts while the first one runs a utility is refused
// and leaves the first one's semaphores alone.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "foundation/config/config_record.h"
#include "foundation/records/external_program.h"
#include "platform/files/dos_path.h"
#include "tests/manager/zpmgr_session.h"
#include "tests/support/launch_fixtures.h"

namespace zpm::test {
namespace {

int LogLinesWith(const Installation& installation, const std::string& text) {
  int count = 0;
  for (const std::string& line : installation.LogLines()) {
    count += line.find(text) != std::string::npos ? 1 : 0;
  }
  return count;
}

// Force toss runs a tosser that writes its process id and waits half a minute.
void ConfigureSlowTosser(Installation& installation) {
  WriteScript(installation.dir(), "bin/TOSS.BAT",
              "echo $$ > '" + installation.dir().Path("tosser.pid") + "'\nexec sleep 30\n");
  ExternalProgram toss;
  toss.Set(program_field::kProgramFile, UpperAscii(installation.dir().Path("bin/TOSS.BAT")));
  installation.config().Set(cfg::kTossMailProgram, toss);
  installation.config().Set(cfg::kForceToss, "ZPTOSS.NOW");
  installation.WriteConfig();
}

TEST(ZpmgrUncleanEnd, TheNextStartClearsWhatAKilledRunLeftAndSaysSoOnce) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  ConfigureSlowTosser(installation);
  TempDir& dir = installation.dir();
  TmuxSession first(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(first.WaitForText("Waiting for new mail or files")) << first.CapturePane();
  dir.Write("sem/ZPTOSS.NOW", "");
  ASSERT_TRUE(first.WaitFor([&](const std::string&) { return dir.Exists("tosser.pid"); }))
      << first.CapturePane();
  ASSERT_TRUE(dir.Exists("sem/ZPSHELL.MGR"));

  // A second manager on the same directory while the first one's log is closed.
  TmuxSession second(ZpmgrCommand(), ZpmgrOptions(installation));
  EXPECT_EQ(WaitForErrorlevel(second), 1) << second.CapturePane();
  EXPECT_TRUE(second.WaitForText("another zpmgr uses")) << second.CapturePane();
  EXPECT_TRUE(dir.Exists("sem/ZPSHELL.MGR"));

  ASSERT_EQ(kill(ZpmgrPid(first), SIGKILL), 0);
  ASSERT_TRUE(WaitForErrorlevel(first).has_value()) << first.CapturePane();
  kill(std::stoi(dir.Read("tosser.pid")), SIGKILL);
  ASSERT_TRUE(dir.Exists("sem/ZPSHELL.MGR"));
  EXPECT_EQ(LogLinesWith(installation, "did not end cleanly"), 0);

  TmuxSession again(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(again.WaitForText("Waiting for new mail or files")) << again.CapturePane();
  EXPECT_FALSE(dir.Exists("sem/ZPSHELL.MGR"));
  EXPECT_TRUE(dir.Exists("sem/ZPALIVE.MGR"));
  EXPECT_EQ(LogLinesWith(installation, "Last run did not end cleanly; removed ZPSHELL.MGR"), 1);
  again.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(again), 10) << again.CapturePane();
  EXPECT_FALSE(dir.Exists("mgr/ZPMGR.RUN"));

  // After the orderly exit the next start has nothing to say.
  TmuxSession clean(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(clean.WaitForText("Waiting for new mail or files")) << clean.CapturePane();
  clean.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(clean), 10) << clean.CapturePane();
  EXPECT_EQ(LogLinesWith(installation, "did not end cleanly"), 1);
}

}  // namespace
}  // namespace zpm::test
