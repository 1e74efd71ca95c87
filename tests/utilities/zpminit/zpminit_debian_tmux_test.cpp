// A fresh installation on a system as Debian ships binkd: zpminit finds binkd.cfg by
// itself, compiles the nodelist binkd's nodelist hook reads, and the task manager it
// starts polls a node of that nodelist at once with Alt-F, in binkd's outbound.
#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"
#include "tests/utilities/zpminit/zpminit_fixture.h"
#include "utilities/zpmnlc/nodelist_crc.h"

namespace zpm::init::test {
namespace {

using zpm::test::TmuxSession;

constexpr auto kFewSeconds = std::chrono::seconds(8);

#ifdef ZPM_ZPMNLC
TEST(ZpminitDebianTmux, AltFPollsANodeOfTheCompiledNodelistAtOnce) {
  if (!zpm::test::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  DebianSystem debian(
      "ftn", "perl-var nodelist fidonet:@ROOT@/var/spool/ftn/nodelist/nodelist.[0-9][0-9][0-9]\n");
  debian.dir.Write("var/spool/ftn/nodelist/nodelist.352",
                   SealedNodelist(";A FidoNet Nodelist -- Day number 352",
                                  "Zone,2,Europe,Somewhere,Zone_Sysop,-Unpublished-,300,CM\r\n"
                                  "Host,5047,Net_5047,Magadan,Host_Sysop,-Unpublished-,300,CM\r\n"
                                  ",1,Polar_Star,Magadan,Olga_Belova,-Unpublished-,300,CM\r\n"));
  auto init = debian.Init();
  ASSERT_EQ(init.exit_code, 0) << init.output;
  ASSERT_TRUE(Contains(init.output, "compiled   the nodelist in " + debian.spool + "/nodelist/"))
      << init.output;

  TmuxSession::Options options;
  options.environment = {{"LANG", "C.UTF-8"}};
  TmuxSession session({"sh", "-c", "\"$0\"; echo \"errorlevel $?\"; exec cat",
                       debian.installation + "/start-zpmgr"},
                      options);
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  session.SendKeys({"M-f"});
  ASSERT_TRUE(session.WaitForText("Forced poll", kFewSeconds)) << session.CapturePane();
  session.SendKeys({"5047/1", "Enter"});
  // 2:5047/1 in the zone of the main address: binkd's outbound itself, net and node in hex.
  EXPECT_TRUE(session.WaitFor(
      [&](const std::string&) { return debian.dir.Exists("var/spool/ftn/outb/13b70001.clo"); },
      kFewSeconds))
      << session.CapturePane();
  auto logged = [&](const std::string& line) {
    return session.WaitFor(
        [&](const std::string&) {
          return Contains(debian.dir.Read("home/fido/zpm/zpmgr.log"), line);
        },
        kFewSeconds);
  };
  EXPECT_TRUE(logged("Forced poll for 2:5047/1: '" + debian.spool + "/outb/13b70001.clo'"));
  EXPECT_TRUE(logged("Forced poll of 2:5047/1 (Polar Star)"))
      << debian.dir.Read("home/fido/zpm/zpmgr.log");
  session.SendKeys({"M-q"});
  EXPECT_TRUE(session.WaitForText("errorlevel")) << session.CapturePane();
}
#endif

}  // namespace
}  // namespace zpm::init::test
