// End to end with the real peers on one machine: crashmail tosses what binkd
// received and exports what the message writer wrote, binkd carries the polls and
// file requests of the outbound, and zpmgr drives it all through its semaphores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/nodelist_writer.h"
#include "manager/netmail/bso_outbound.h"
#include "manager/netmail/message_writer.h"
#include "tests/interop/peers.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/zpmgr_session.h"

namespace zpm::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

const FidoAddress kOurNode{2, 280, 4711, 0};  // the installation's main address (BL.SYS)
const FidoAddress kLink{2, 280, 1, 0};        // in the nodelist
constexpr const char* kOurSysop = "Test Sysop";
constexpr const char* kLinkSysop = "Joe Remote";
constexpr const char* kFlag = "received.bnk";  // binkd's flag, zpmgr's Received semaphore

class BesidePeers : public ::testing::Test, public ManagerFixture {
 protected:
  void SetUp() override {
    if (!PeersInstalled()) GTEST_SKIP() << "binkd, crashmail or crashwrite is not installed";
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    dir().MakeDir("outb");
    prefs_ = WriteCrashmailPrefs({dir().Path("mgr/cm"), kOurNode, kOurSysop, dir().Path("in"),
                                  dir().Path("outb"), dir().Path("netmail"), kLink});
    ConfigRecord& config = installation.config();
    config.Set(cfg::kReceived, kFlag);
    config.Set(cfg::kOutputVisible, 0);
    // The switches name the configuration through a macro: the path is longer than
    // the field, and crashmail gets it whole and in its own case.
    SetProgram(cfg::kTossMailProgram, "TOSS SETTINGS $[ZPMGR]/cm/crashmail.prefs");
    SetProgram(cfg::kScanMail, "SCAN SETTINGS $[ZPMGR]/cm/crashmail.prefs");
    FieldRecord user = config.User(0);
    user.Set(user_field::kName, kOurSysop);
    config.SetUser(0, user);
    installation.WriteConfig();
    Load();
    WriteNodelist();
  }
  void SetProgram(ProgramSlot slot, const std::string& switches) {
    ExternalProgram program;
    program.Set(program_field::kProgramFile, kCrashmail);
    program.Set(program_field::kSwitches, switches);
    program.Set(program_field::kDisableRescan, true);  // the rescan afterwards shows new mail
    installation.config().Set(slot, program);
  }
  void WriteNodelist() {
    NodelistEntry entry;
    entry.address = kLink;
    entry.system_name = "Link BBS";
    entry.location = "Loopback";
    entry.sysop = kLinkSysop;
    entry.flags = "IBN";
    std::string error;
    ASSERT_TRUE(WriteNodelistIndex(dir().Path("nodelist"), {&entry, 1}, {}, &error)) << error;
  }
  std::unique_ptr<TmuxSession> StartZpmgr() {
    auto session = std::make_unique<TmuxSession>(
        ZpmgrCommand(), ZpmgrOptions(installation, {{"ZPM_OUTBOUND", dir().Path("outb")}}));
    EXPECT_TRUE(session->WaitForText("Waiting for new mail or files")) << session->CapturePane();
    return session;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : installation.LogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  static bool MailLit(const TmuxSession& session) {
    std::istringstream screen(session.CapturePane());
    std::string row;
    for (int r = 1; r <= 23 && std::getline(screen, row); ++r) {
      if (r == 23) return row.find("Mail") != std::string::npos;
    }
    return false;
  }
  bool Empty(const std::string& relative) { return fs::is_empty(dir().Path(relative)); }
  // Waits for the toss of a netmail to us: the message shown, the inbound and the
  // flag empty, "Mail" lit.
  void ExpectTossedAndShown(const TmuxSession& session) {
    EXPECT_TRUE(
        WaitUntil([&] { return Logged("Msg #2 from Joe Remote to Test Sysop"); }, seconds(15)))
        << session.CapturePane();
    EXPECT_TRUE(Logged("Executing: '/usr/bin/crashmail TOSS SETTINGS " + dir().Path("mgr/") +
                       "/cm/crashmail.prefs'"));
    EXPECT_TRUE(WaitUntil([&] { return MailLit(session); }, seconds(15))) << session.CapturePane();
    EXPECT_TRUE(Empty("in"));
    EXPECT_FALSE(dir().Exists(std::string("sem/") + kFlag));
    EXPECT_TRUE(dir().Exists("netmail/2.msg"));
  }
  std::string prefs_;
};

TEST_F(BesidePeers, APacketWithBinkdsFlagIsTossedByCrashmailAndShown) {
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
  auto requested = [&] {
    return dir().Exists("outb/01180001.req") &&
           dir().Read("outb/01180001.req").find("nodelist.z*\r\n") != std::string::npos;
  };
  EXPECT_TRUE(WaitUntil(requested, seconds(15))) << zpmgr->CapturePane();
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
  int our_port = FreeLoopbackPort();
  int link_port = FreeLoopbackPort();
  for (int attempt = 0; attempt < 10 && link_port == our_port; ++attempt) {
    link_port = FreeLoopbackPort();
  }
  ASSERT_NE(our_port, 0);
  ASSERT_NE(link_port, our_port);
  ASSERT_NE(link_port, 0);
  dir().MakeDir("link");
  std::string our_conf = WriteBinkdConf(
      {dir().Path("mgr/binkd"), kOurNode, our_port, dir().Path("outb"), dir().Path("in"),
       dir().Path(std::string("sem/") + kFlag), kLink, link_port, "secret"});
  std::string link_conf =
      WriteBinkdConf({dir().Path("link"), kLink, link_port, dir().Path("link/outb"),
                      dir().Path("link/in"), "", kOurNode, our_port, "secret"});
  // The link has a netmail for us; we have a poll and a request pending for the link.
  std::string packet = WriteNetmailPacket(dir().Path("link/tmp"), kLink, kLinkSysop, kOurNode,
                                          kOurSysop, "Over binkp");
  ASSERT_FALSE(packet.empty());
  fs::rename(packet, dir().Path("link/outb/01181267.out"));
  BsoNode link_node = BsoNodeOf(dir().Path("outb"), kOurNode.zone, kLink);
  ASSERT_EQ(WriteBsoWork(link_node, Flavour::kCrash, RequestLines("files")), BsoResult::kWritten);

  Child our_binkd({kBinkd, "-s", our_conf}, dir().Path("mgr/binkd/out.txt"));
  std::unique_ptr<TmuxSession> zpmgr = StartZpmgr();
  std::optional<int> called = RunToEnd({kBinkd, "-p", "-P", "2:280/4711@fidonet", link_conf},
                                       dir().Path("link/out.txt"), seconds(20));
  EXPECT_EQ(called, 0) << dir().Read("link/binkd.log");

  ExpectTossedAndShown(*zpmgr);
  EXPECT_FALSE(dir().Exists("link/outb/01181267.out"));
  bool request_arrived = false;
  for (const auto& entry : fs::directory_iterator(dir().Path("link/in"))) {
    if (entry.path().extension() != ".req") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    request_arrived = text == "files\r\n";
  }
  EXPECT_TRUE(request_arrived) << dir().Read("link/binkd.log");
  EXPECT_FALSE(dir().Exists("outb/01180001.req"));
  EXPECT_FALSE(dir().Exists("outb/01180001.clo"));
  our_binkd.Stop();
}

}  // namespace
}  // namespace zpm::test
