// End to end with the real peers on one machine: crashmail tosses what binkd
// received and exports what the message writer wrote, binkd carries the polls and
// file requests of the outbound, and zpmgr drives it all through its semaphores.
#include <gtest/gtest.h>

#include <filesystem>

#include "manager/netmail/bso_outbound.h"
#include "manager/netmail/message_writer.h"
#include "tests/interop/beside_peers.h"

namespace zpm::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

TEST_F(BesidePeers, APacketWithBinkdsFlagIsTossedByCrashmailAndShown) {
  // The packet is in place before the flag, and both before zpmgr starts, so the flag never
  // announces an inbound that is still empty.
  ASSERT_FALSE(WriteNetmailPacket(dir().Path("in"), kLink, kLinkSysop, kOurNode, kOurSysop, "Hello")
                   .empty());
  dir().Write(std::string("sem/") + kFlag, "");
  std::unique_ptr<TmuxSession> zpmgr = StartZpmgr();
  ExpectTossedAndShown(*zpmgr);
}

TEST_F(BesidePeers, PollsAndRequestsReachBinkdsOutboundAndCrashmailExportsNetmail) {
  std::unique_ptr<TmuxSession> zpmgr = StartZpmgr();
  zpmgr->SendKeys({"M-f"});
  ASSERT_TRUE(zpmgr->WaitForText("Address:")) << zpmgr->CapturePane();
  zpmgr->SendText("280/1");
  zpmgr->SendKeys({"Enter"});
  EXPECT_TRUE(WaitUntil([&] { return dir().Exists("outb/01180001.clo"); }, seconds(15)))
      << zpmgr->CapturePane();
  EXPECT_TRUE(zpmgr->WaitForText("Press Alt-H for help")) << zpmgr->CapturePane();

  zpmgr->SendKeys({"M-g"});
  ASSERT_TRUE(zpmgr->WaitForText("Address:")) << zpmgr->CapturePane();
  zpmgr->SendText("280/1");
  zpmgr->SendKeys({"Enter"});
  ASSERT_TRUE(zpmgr->WaitForText("File(s):")) << zpmgr->CapturePane();
  for (const char* line : {"files", "nodelist.z*", ""}) {
    zpmgr->SendText(line);
    zpmgr->SendKeys({"Enter"});
  }
  // Logged once the request is written whole and the node's .bsy is gone again.
  std::string logged = "File request for 2:280/1: '" + dir().Path("outb/01180001.req") + "'";
  EXPECT_TRUE(WaitUntil([&] { return Logged(logged); }, seconds(15))) << zpmgr->CapturePane();
  EXPECT_EQ(LogCount(logged), 1);  // one request, however many files
  EXPECT_EQ(dir().Read("outb/01180001.req"), "files\r\nnodelist.z*\r\n");
  EXPECT_EQ(dir().Read("outb/01180001.clo"), "");
  EXPECT_FALSE(dir().Exists("outb/01180001.bsy"));

  // A netmail from the message writer (here without ZPM_OUTBOUND) goes out through
  // crashmail's SCAN, which Ctrl-S runs.
  ScopedEnv no_outbound("ZPM_OUTBOUND", "");
  ASSERT_TRUE(WritePollMessageTo(context, kLink, kLinkSysop));
  ASSERT_TRUE(dir().Exists("netmail/2.msg"));
  zpmgr->SendKeys({"C-s"});
  EXPECT_TRUE(WaitUntil([&] { return dir().Exists("outb/01180001.cut"); }, seconds(15)))
      << zpmgr->CapturePane() << dir().Read("mgr/cm/crashmail.log");
  EXPECT_TRUE(Logged("Executing: '/usr/bin/crashmail SCAN SETTINGS"));
}

TEST_F(BesidePeers, TwoBinkdOnTheLoopbackCarryMailPollsAndRequests) {
  std::string our_conf = WriteBinkdConf(OurBinkd());
  std::string link_conf = WriteBinkdConf(LinkBinkd());
  // The link has a netmail for us; we have a poll and a request pending for the link.
  std::string packet = WriteNetmailPacket(dir().Path("link/tmp"), kLink, kLinkSysop, kOurNode,
                                          kOurSysop, "Over binkp");
  ASSERT_FALSE(packet.empty());
  fs::rename(packet, dir().Path("link/outb/01181267.out"));
  BsoNode link_node = BsoNodeOf(dir().Path("outb"), kOurNode.zone, kLink);
  ASSERT_EQ(WriteBsoWork(link_node, Flavour::kCrash, RequestLines("files")), BsoResult::kWritten);

  Child our_binkd({kBinkd, "-s", our_conf}, dir().Path("mgr/binkd/out.txt"));
  std::unique_ptr<TmuxSession> zpmgr = StartZpmgr();
  EXPECT_EQ(LinkCallsUs(link_conf), 0) << dir().Read("link/binkd.log");

  ExpectTossedAndShown(*zpmgr);
  EXPECT_FALSE(dir().Exists("link/outb/01181267.out"));
  EXPECT_EQ(LinkReceived(".req"), std::vector<std::string>{"files\r\n"})
      << dir().Read("link/binkd.log");
  EXPECT_FALSE(dir().Exists("outb/01180001.req"));
  EXPECT_FALSE(dir().Exists("outb/01180001.clo"));
  our_binkd.Stop();
}

}  // namespace
}  // namespace zpm::test
