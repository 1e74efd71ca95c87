// The start script zpminit writes, run in a real terminal: it starts zpmgr again after
// an errorlevel that its errorlevels file names (running the action first), names the
// restart in zpmgr's log, waits after short runs in a row, and stops on Alt-Q and on
// a stop signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <memory>
#include <string>

#include "tests/support/shell_command.h"
#include "tests/support/tmux_session.h"
#include "tests/utilities/zpminit/zpminit_fixture.h"

namespace zpm::init::test {
namespace {

using zpm::test::TmuxSession;

constexpr auto kFewSeconds = std::chrono::seconds(8);

class StartScript : public testing::Test {
 protected:
  void SetUp() override {
    if (!zpm::test::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    auto init = system_.Zpminit({"--address", "2:280/4711", system_.installation});
    ASSERT_EQ(init.exit_code, 0) << init.output;
  }
  // Adds a line to the installation's errorlevels file.
  void AddErrorlevel(const std::string& line) {
    std::ofstream(system_.installation + "/errorlevels", std::ios::app) << line << "\n";
  }
  // The loop in a pane of its own; its status is shown when it ends.
  std::unique_ptr<TmuxSession> StartLoop() {
    TmuxSession::Options options;
    options.environment = {{"LANG", "C.UTF-8"}, {"PROMPT", "$p$g"}};
    return std::make_unique<TmuxSession>(
        std::vector<std::string>{"sh", "-c", "\"$0\"; echo \"loop ended $?\"; exec cat",
                                 system_.installation + "/start-zpmgr"},
        options);
  }
  std::string Log() const {
    return system_.dir.Exists("zpm/zpmgr.log") ? system_.dir.Read("zpm/zpmgr.log") : "";
  }
  int LogCount(const std::string& text) const {
    std::string log = Log();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
      ++count;
    }
    return count;
  }
  BinkdSystem system_;
};

TEST_F(StartScript, RestartsZpmgrAfterAnExitSemaphoreWithItsActionAndStopsAfterAltQ) {
  AddErrorlevel("5   restart  echo weekly >> action.log   # the weekly maintenance");
  auto loop = StartLoop();
  ASSERT_TRUE(loop->WaitForText("Press Alt-H for help")) << loop->CapturePane();
  system_.dir.Write("zpm/sem/ZPMGRXIT.5", "");
  std::string restart =
      "Started again by start-zpmgr: zpmgr ended with errorlevel 5; ran "
      "'echo weekly >> action.log   # the weekly maintenance' (exit 0)";
  ASSERT_TRUE(
      loop->WaitFor([&](const std::string&) { return LogCount(restart) == 1; }, kFewSeconds))
      << Log();
  EXPECT_EQ(system_.dir.Read("zpm/action.log"), "weekly\n");
  ASSERT_TRUE(loop->WaitFor([&](const std::string&) {
    return LogCount("Waiting for new mail or files") == 2;
  })) << Log();

  // The new zpmgr discards the keys typed while it starts: Alt-Q until it has quit.
  bool ended = false;
  for (int i = 0; i < 5 && !ended; ++i) {
    loop->SendKeys({"M-q"});
    ended = loop->WaitForText("loop ended 10", std::chrono::seconds(2));
  }
  EXPECT_TRUE(ended) << loop->CapturePane();
  EXPECT_EQ(LogCount("----------  "), 2) << Log();
  EXPECT_EQ(LogCount("Started again"), 1) << Log();
  EXPECT_EQ(LogCount("User break, exiting"), 1) << Log();
}

TEST_F(StartScript, WaitsAfterShortRunsInARowAndAStopSignalEndsTheWait) {
  // Every run ends at its first poll: the action asks for the next exit at once.
  AddErrorlevel("6 restart touch sem/ZPMGRXIT.6");
  system_.dir.Write("zpm/sem/ZPMGRXIT.6", "");
  auto loop = StartLoop();
  ASSERT_TRUE(loop->WaitForText("starting it again in 10 s", kFewSeconds)) << loop->CapturePane();
  EXPECT_EQ(LogCount("Started again by start-zpmgr: zpmgr ended with errorlevel 6; ran 'touch "
                     "sem/ZPMGRXIT.6' (exit 0)"),
            1)
      << Log();

  std::string pane = loop->Format("#{pane_pid}");
  std::ifstream children("/proc/" + pane + "/task/" + pane + "/children");
  int script = 0;
  children >> script;
  ASSERT_GT(script, 0);
  ASSERT_EQ(kill(script, SIGTERM), 0);
  EXPECT_TRUE(loop->WaitForText("loop ended 10", std::chrono::seconds(5))) << loop->CapturePane();
  EXPECT_EQ(LogCount("----------  "), 2) << Log();
}

TEST_F(StartScript, PassesShellcheck) {
  if (zpm::test::RunShell("command -v shellcheck").status != 0) GTEST_SKIP() << "no shellcheck";
  BinkdSystem logging("log /var/log/binkd/binkd.log\n");
  ASSERT_EQ(logging.Init().exit_code, 0);
  for (const std::string& script :
       {system_.installation + "/start-zpmgr", logging.installation + "/start-zpmbinkd"}) {
    auto check = zpm::test::RunShell("shellcheck -s sh -S warning '" + script + "' 2>&1");
    EXPECT_EQ(check.status, 0) << script << "\n" << check.output;
  }
}

}  // namespace
}  // namespace zpm::init::test
