// The demo installation under the real zpmgr in tmux: every node state shows on its
// node line within a few seconds of the files that cause it.
#include <gtest/gtest.h>

#include "foundation/records/session_work_file.h"
#include "foundation/records/users_online_record.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tests/tools/demo_environment.h"
#include "tools/zpmdemo/demo_install.h"

namespace zpm::demo::test {
namespace {

using zpm::test::TempDir;
using zpm::test::TmuxSession;

constexpr auto kFewSeconds = std::chrono::seconds(5);

// The node's line on the 80 x 25 screen (4 node lines: rows 13..16).
std::string NodeLine(const TmuxSession& session, int node) {
  std::string screen = session.CapturePane();
  size_t at = 0;
  for (int row = 1; row < 12 + node && at != std::string::npos; ++row) {
    at = screen.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? "" : screen.substr(at, screen.find('\n', at) - at);
}

bool LineShows(const TmuxSession& session, int node, const std::string& text) {
  return session.WaitFor(
      [&](const std::string&) { return NodeLine(session, node).find(text) != std::string::npos; },
      kFewSeconds);
}

TEST(DemoTmux, EveryNodeStateAppearsOnItsLine) {
  if (!zpm::test::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  DemoEnvironment environment;
  TempDir& dir = environment.dir;
  InstallReport report = InstallDemo(dir.path());
  ASSERT_TRUE(report.ok) << (report.lines.empty() ? "" : report.lines.back());
  TmuxSession session(DemoZpmgrCommand(), environment.TmuxOptions({{"PROMPT", "$p$g"}}));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  for (int node = 1; node <= 4; ++node) {
    EXPECT_TRUE(LineShows(session, node, "Task is inactive")) << NodeLine(session, node);
  }

  // Node 1: a caller on the BBS line, first without a name, then logged in.
  dir.Write("zp/sem/RABUSY.1", "");
  EXPECT_TRUE(LineShows(session, 1, "logging in")) << NodeLine(session, 1);
  UsersOnlineRecord caller;
  caller.Set(useron_field::kUserName, "Ann Smith");
  caller.Set(useron_field::kLine, 1);
  caller.Set(useron_field::kLocation, "Leeds");
  dir.WriteBytes("bbs/USERON.BBS", caller.raw());
  EXPECT_TRUE(LineShows(session, 1, "User: Ann Smith from Leeds, Local (Browsing)"))
      << NodeLine(session, 1);

  // Node 2: the mailer waits, then holds a session with a system of the nodelist.
  dir.Write("zp/sem/BLALIVE.2", "");
  EXPECT_TRUE(LineShows(session, 2, "Waiting for a call or event")) << NodeLine(session, 2);
  const std::string work_file = SessionWorkFileName("zp/sem/", 2, FidoAddress{2, 280, 100, 0});
  dir.Write(work_file, "");
  EXPECT_TRUE(LineShows(session, 2, "Mail session with Night Owl (2:280/100)"))
      << NodeLine(session, 2);

  // Node 3: frozen; node 4: terminal mode.
  dir.Write("zp/sem/BLALIVE.3", "");
  dir.Write("zp/sem/BLFROZEN.3", "");
  EXPECT_TRUE(session.WaitFor(
      [&](const std::string&) {
        std::string line = NodeLine(session, 3);
        return line.find("Task is asleep") != std::string::npos ||
               line.find("Task is frozen") != std::string::npos;
      },
      kFewSeconds))
      << NodeLine(session, 3);
  dir.Write("zp/sem/ZPINTERM.4", "");
  EXPECT_TRUE(LineShows(session, 4, "terminal mode")) << NodeLine(session, 4);

  // The session ends: the line waits again and the end is logged.
  std::remove(dir.Path(work_file).c_str());
  EXPECT_TRUE(LineShows(session, 2, "Waiting for a call or event")) << NodeLine(session, 2);
  EXPECT_TRUE(session.WaitForText("Mail session ended with 2:280/100", kFewSeconds))
      << session.CapturePane();
  session.SendKeys({"M-q"});
  EXPECT_TRUE(session.WaitForText("errorlevel 10")) << session.CapturePane();
}

}  // namespace
}  // namespace zpm::demo::test
