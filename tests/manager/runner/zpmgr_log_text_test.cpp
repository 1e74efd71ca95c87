// The real zpmgr tosses arrived mail with a batch file; its ZPMGR.LOG is then plain
// UTF-8 text for the host's tools: grep finds the lines, file calls it text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "foundation/records/external_program.h"
#include "tests/manager/zpmgr_session.h"
#include "tests/support/shell_command.h"

namespace zpm::test {
namespace {

// Drives the real zpmgr in a tmux pane through one toss and then examines its log with the host's
// own tools. The configuration is written before the session starts, a packet and a semaphore set
// off the toss, and a marker file shows that the batch file ran. The log is read only after zpmgr
// has ended.
constexpr auto kFewSeconds = std::chrono::seconds(15);

TEST(ZpmgrLogFile, ARunThatStartedAUtilityIsUtf8TextForGrepAndFile) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  installation.dir().MakeDir("bin");
  installation.dir().Write("bin/TOSS.BAT", "touch '" + installation.dir().Path("tossed") + "'\n");
  chmod(installation.dir().Path("bin/TOSS.BAT").c_str(), 0755);
  ExternalProgram toss = installation.config().Get(cfg::kTossMailProgram);
  toss.Set(program_field::kProgramFile, installation.dir().Path("bin/TOSS.BAT"));
  // The record is edited as a local object, so it has to be set back before WriteConfig() for the
  // new program file to count.
  installation.config().Set(cfg::kTossMailProgram, toss);
  installation.config().Set(cfg::kOutputVisible, 0);
  installation.WriteConfig();
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();

  // The packet goes in before the semaphore that announces it, so zpmgr finds mail as soon as it
  // reacts.
  installation.dir().Write("in/0000abcd.pkt", "packet");
  installation.dir().Write("sem/RECEIVED.1", "");
  // Polls for up to 150 * 100 ms = 15 seconds and leaves early once the marker appears.
  for (int i = 0; i < 150 && !installation.dir().Exists("tossed"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(installation.dir().Exists("tossed")) << session.CapturePane();
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files", kFewSeconds));
  session.SendKeys({"M-q"});
  ASSERT_EQ(WaitForErrorlevel(session), 10) << session.CapturePane();

  const std::string log = installation.ManagerDir() + "ZPMGR.LOG";
  ShellResult found = RunShell("grep Executing '" + log + "'");
  EXPECT_EQ(found.status, 0) << found.output;
  // A file that grep takes for binary also gives status 0, with a notice instead of the lines, so
  // the status alone proves nothing.
  EXPECT_EQ(found.output.find("binary"), std::string::npos) << found.output;
  EXPECT_NE(found.output.find("\u2514Executing: '"), std::string::npos) << found.output;
  ShellResult counted = RunShell("grep -c Executing '" + log + "'");
  EXPECT_EQ(counted.output, "1\n") << found.output;
  ShellResult kind = RunShell("file -b '" + log + "'");
  if (kind.status == 0) {  // where file(1) is installed
    EXPECT_NE(kind.output.find("UTF-8 text"), std::string::npos) << kind.output;
  }
}

}  // namespace
}  // namespace zpm::test
