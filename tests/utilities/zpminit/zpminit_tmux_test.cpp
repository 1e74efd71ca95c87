// An installation made by zpminit, started through its start script in a real
// terminal: zpmgr comes up on it, node line 1 follows binkd's pid file, and binkd's
// flag for arriving mail makes zpmgr run the toss batch file, in which the real
// crashmail tosses a netmail that zpmgr then finds in its netmail folder.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/tmux_session.h"
#include "tests/utilities/zpminit/zpminit_fixture.h"

namespace zpm::init::test {
namespace {

using zpm::test::TmuxSession;

constexpr auto kFewSeconds = std::chrono::seconds(8);

TEST(ZpminitTmux, TheStartScriptRunsZpmgrOnTheNewInstallation) {
  if (!zpm::test::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  BinkdSystem system;
  auto init = system.Init();
  ASSERT_EQ(init.exit_code, 0) << init.output;
  system.dir.Write("run/binkd.pid", "4711\n");  // binkd runs

  TmuxSession::Options options;
  options.environment = {{"LANG", "C.UTF-8"}, {"PROMPT", "$p$g"}};
  TmuxSession session({"sh", "-c", "\"$0\"; echo \"errorlevel $?\"; exec cat",
                       system.installation + "/start-zpmgr"},
                      options);
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  EXPECT_TRUE(session.WaitForText("Node 1  binkd for 2:280/4711 waiting for a call", kFewSeconds))
      << session.CapturePane();

  // binkd stops: its pid file goes.
  std::remove(system.dir.Path("run/binkd.pid").c_str());
  EXPECT_TRUE(session.WaitForText("Node 1  binkd for 2:280/4711 is not running", kFewSeconds))
      << session.CapturePane();

  // Mail arrives: a netmail packet in binkd's inbound, and the flag zpminit asked for.
  system.dir.Write("text.txt", "Hello from the test\n");
  auto packet = zpm::test::RunChild(
      "/bin/sh",
      {"-c",
       "command -v crashwrite >/dev/null || exit 77; crashwrite DIR ftn/unsecure "
       "FROMNAME Bob FROMADDR 2:280/1 TONAME 'Ann Smith' TOADDR 2:280/4711 "
       "SUBJECT Hello TEXT text.txt"},
      system.dir.path());
  if (packet.exit_code == 77) GTEST_SKIP() << "crashwrite is not installed";
  ASSERT_EQ(packet.exit_code, 0) << packet.output;
  system.dir.Write("zpm/sem/received.flg", "");
  EXPECT_TRUE(session.WaitForText("Mail packet found", kFewSeconds)) << session.CapturePane();
  EXPECT_TRUE(session.WaitFor(
      [&](const std::string&) {
        return system.dir.Exists("zpm/batch.log") &&
               system.dir.Read("zpm/batch.log").find("tossmail.bat") != std::string::npos;
      },
      kFewSeconds))
      << session.CapturePane();
  EXPECT_TRUE(session.WaitFor(
      [&](const std::string&) { return !system.dir.Exists("zpm/sem/received.flg"); }, kFewSeconds));

  session.SendKeys({"M-q"});
  EXPECT_TRUE(session.WaitForText("errorlevel 10")) << session.CapturePane();
}

}  // namespace
}  // namespace zpm::init::test
