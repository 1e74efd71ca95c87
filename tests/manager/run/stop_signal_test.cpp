// The real zpmgr ends through its orderly exit on SIGTERM and SIGHUP, also while one of
// its dialogs waits for keys.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/manager/zpmgr_session.h"

namespace zpm::test {
namespace {

class ZpmgrStopSignal : public testing::TestWithParam<int> {};

TEST_P(ZpmgrStopSignal, EndsTheProgramFromAnOpenDialog) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  installation.WriteConfig();
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  session.SendKeys({"M-f"});
  // The signal may go out only once the dialog is on the screen; otherwise the main loop might
  // take it.
  ASSERT_TRUE(session.WaitForText("Forced poll")) << session.CapturePane();
  pid_t pid = ZpmgrPid(session);
  ASSERT_GT(pid, 0);
  // The signal goes to zpmgr itself and not to the shell around it, which has to survive to print
  // the errorlevel.
  ASSERT_EQ(kill(pid, GetParam()), 0);
  std::optional<int> level = WaitForErrorlevel(session);
  ASSERT_TRUE(level.has_value()) << session.CapturePane();
  // An errorlevel alone proves little, since the shell also reports one for a process killed by a
  // signal. The removed semaphore and the log line show the orderly exit.
  EXPECT_FALSE(std::filesystem::exists(installation.SemaphoreDir() + "ZPALIVE.MGR"));
  bool logged = false;
  for (const std::string& line : installation.LogLines()) {
    logged = logged || line.find("User break, exiting") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

INSTANTIATE_TEST_SUITE_P(Signals, ZpmgrStopSignal, testing::Values(SIGTERM, SIGHUP));

}  // namespace
}  // namespace zpm::test
