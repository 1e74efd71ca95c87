// binkd's sessions on zpmgr's node lines: the real binkd on the loopback, zpmbinkd
// following its log, and zpmgr in a terminal showing, logging and acting on each
// session as it would for a mailer task of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/config/rule_record.h"
#include "tests/interop/peers.h"
#include "tests/manager/installation_fixture.h"
#include "tests/manager/zpmgr_session.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

const FidoAddress kOurNode{2, 280, 4711, 0};
const FidoAddress kLink{2, 280, 1, 0};    // listed in our binkd.conf, with a password
const FidoAddress kSecond{2, 280, 2, 0};  // unlisted: a non-secure session
// Sessions on the loopback are over in milliseconds; at 4 KB/s a file of 24 KB keeps
// one going for about six seconds, three of the monitor's passes.
constexpr const char* kSlowly = "limit-rate all 4k *\n";
constexpr size_t kFileBytes = 24 * 1024;

class BinkdSessions : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PeersInstalled()) GTEST_SKIP() << "binkd is not installed";
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    for (int* port : {&our_port_, &link_port_, &second_port_}) {
      do {
        *port = FreeLoopbackPort();
      } while (*port == 0 || (port != &our_port_ && *port == our_port_) ||
               (port == &second_port_ && *port == link_port_));
    }
    FieldRecord rule{ByteRecord(kRuleSize)};
    rule.Set(rule_field::kStatement, static_cast<uint16_t>(rule_statement::kIfMailSession));
    rule.Set(rule_field::kStatementArgument, AddressText(kLink));
    rule.Set(rule_field::kAction, static_cast<uint16_t>(rule_action::kCreateSemaphore));
    rule.Set(rule_field::kActionArgument, installation_.SemaphoreDir() + "LINK.NOW");
    installation_.config().SetRule(0, rule);
    installation_.WriteConfig();
    WriteNodelist();
    our_conf_ = WriteBinkdConf(Site("binkd", kOurNode, our_port_, kLink, link_port_, "secret"));
    BinkdSite link = Site("link", kLink, link_port_, kOurNode, our_port_, "secret");
    link.extra = kSlowly;
    link_conf_ = WriteBinkdConf(link);
    BinkdSite second = Site("second", kSecond, second_port_, kOurNode, our_port_, "-");
    second.extra = kSlowly;
    second_conf_ = WriteBinkdConf(second);
  }
  // A binkd in folder of the test's directory (our own in binkd/, with zpmgr's inbound
  // and outbound), knowing the one link.
  BinkdSite Site(const std::string& folder, const FidoAddress& address, int port,
                 const FidoAddress& link, int link_port, const std::string& password) {
    bool ours = folder == "binkd";
    BinkdSite site;
    site.directory = dir().Path(folder);
    site.address = address;
    site.port = port;
    site.outbound = dir().Path(ours ? "outb" : folder + "/outb");
    site.inbound = dir().Path(ours ? "in" : folder + "/in");
    site.link = link;
    site.link_port = link_port;
    site.password = password;
    return site;
  }
  TempDir& dir() { return installation_.dir(); }
  void WriteNodelist() {
    NodelistEntry link;
    link.address = kLink;
    link.system_name = "Link BBS";
    link.location = "Loopback";
    link.sysop = "Joe Remote";
    NodelistEntry second = link;
    second.address = kSecond;
    second.system_name = "Second BBS";
    std::vector<NodelistEntry> entries = {link, second};
    std::string error;
    ASSERT_TRUE(WriteNodelistIndex(dir().Path("nodelist"), entries, {}, &error)) << error;
  }
  // A file in site's outbound for the node it sends to, so its session lasts.
  void QueueFileFor(const std::string& site, const std::string& peer_base) {
    std::string file = dir().Path(site + "/outb/big-" + site + ".bin");
    std::ofstream(file, std::ios::binary) << std::string(kFileBytes, 'x');
    std::ofstream(dir().Path(site + "/outb/" + peer_base + ".flo")) << file << "\n";
  }
  // zpmbinkd runs in zpmgr's environment: SEMAFORE.MGR's names use $[ZP].
  std::unique_ptr<Child> StartBridge() {
    ScopedEnv zp("ZP", installation_.MailerDir());
    ScopedEnv zpmgr("ZPMGR", installation_.ManagerDir());
    return std::make_unique<Child>(
        std::vector<std::string>{ZPM_ZPMBINKD, "--config", our_conf_, "--lines", "1-2"},
        dir().Path("binkd/zpmbinkd.out"));
  }
  // zpmgr once its first pass has found binkd running: the sessions that start after
  // it are announced.
  std::unique_ptr<TmuxSession> StartZpmgr() {
    auto session = std::make_unique<TmuxSession>(ZpmgrCommand(), ZpmgrOptions(installation_));
    EXPECT_TRUE(session->WaitForText("Press Alt-H for help")) << session->CapturePane();
    EXPECT_TRUE(LineShows(*session, 1, "Waiting for a call or event")) << session->CapturePane();
    return session;
  }
  // The text of node n's line (three node lines are shown).
  static std::string NodeLine(const TmuxSession& session, int node) {
    std::vector<std::string> rows = ScreenRows(session.CapturePane());
    size_t row = static_cast<size_t>(12 + node);
    return row < rows.size() ? rows[row] : "";
  }
  static bool LineShows(const TmuxSession& session, int node, const std::string& text) {
    return session.WaitFor(
        [&](const std::string&) { return NodeLine(session, node).find(text) != std::string::npos; },
        seconds(15));
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : installation_.LogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The files of zpmbinkd's kinds: the work files in Semaphore 1 (sem/), the Mail
  // session and, with alive, the Mailer alive semaphores where SEMAFORE.MGR puts them
  // ($[ZP]: zp/).
  std::vector<std::string> BridgeFiles(bool alive = false) {
    std::vector<std::string> files;
    for (const char* folder : {"sem", "zp"}) {
      for (const std::string& name : dir().List(folder)) {
        if (name.starts_with('X') || name.starts_with("BLINSESS") ||
            (alive && name.starts_with("BLALIVE"))) {
          files.push_back(name);
        }
      }
    }
    return files;
  }
  std::string Diagnose() {
    return dir().Read("binkd/binkd.log") + dir().Read("binkd/zpmbinkd.out");
  }

  Installation installation_;
  int our_port_ = 0, link_port_ = 0, second_port_ = 0;
  std::string our_conf_, link_conf_, second_conf_;
};

TEST_F(BinkdSessions, ASessionIsShownLoggedAndFiresItsRule) {
  Child binkd({kBinkd, "-s", our_conf_}, dir().Path("binkd/out.txt"));
  std::unique_ptr<Child> bridge = StartBridge();
  std::unique_ptr<TmuxSession> zpmgr = StartZpmgr();
  EXPECT_TRUE(LineShows(*zpmgr, 2, "Waiting for a call or event")) << NodeLine(*zpmgr, 2);
  EXPECT_TRUE(LineShows(*zpmgr, 3, "Task is inactive")) << "outside zpmbinkd's lines";

  QueueFileFor("link", "01181267");
  Child call({kBinkd, "-p", "-P", "2:280/4711@fidonet", link_conf_}, dir().Path("link/out.txt"));
  EXPECT_TRUE(LineShows(*zpmgr, 1, "Mail session with Link BBS (2:280/1)"))
      << zpmgr->CapturePane() << Diagnose();
  EXPECT_TRUE(WaitUntil([&] { return dir().Exists("sem/LINK.NOW"); }, seconds(10)))
      << "the If mail session rule for 2:280/1 creates its semaphore";
  EXPECT_TRUE(Logged("Mail session started with 2:280/1"));
  EXPECT_EQ(call.Wait(seconds(30)), 0) << dir().Read("link/binkd.log");
  EXPECT_TRUE(LineShows(*zpmgr, 1, "Waiting for a call or event")) << NodeLine(*zpmgr, 1);
  EXPECT_TRUE(WaitUntil([&] { return Logged("Mail session ended with 2:280/1"); }, seconds(10)));
  EXPECT_TRUE(dir().Exists("in/big-link.bin"));
  EXPECT_EQ(BridgeFiles(), std::vector<std::string>{});
  // The recent activity: zpmbinkd counted the call in node 1's last-call file, under
  // the name the link's binkd gave (its sysname).
  auto from_line = [&](const std::string&) {
    std::vector<std::string> rows = ScreenRows(zpmgr->CapturePane());
    return rows.size() > 17 && rows[17].find("From:") != std::string::npos &&
           rows[17].find("Test") != std::string::npos &&
           rows[17].find("2:280/1") != std::string::npos;
  };
  EXPECT_TRUE(zpmgr->WaitFor(from_line, seconds(10))) << zpmgr->CapturePane();

  binkd.Stop();
  EXPECT_TRUE(LineShows(*zpmgr, 1, "Task is inactive")) << "binkd gone: " << NodeLine(*zpmgr, 1);
  EXPECT_TRUE(LineShows(*zpmgr, 2, "Task is inactive")) << NodeLine(*zpmgr, 2);
}

// One system calls us while we call another: each session on a line of its own.
TEST_F(BinkdSessions, TwoSessionsAtOnceTakeTwoLines) {
  Child binkd({kBinkd, "-s", our_conf_}, dir().Path("binkd/out.txt"));
  Child link({kBinkd, "-s", link_conf_}, dir().Path("link/out.txt"));
  std::unique_ptr<Child> bridge = StartBridge();
  std::unique_ptr<TmuxSession> zpmgr = StartZpmgr();
  QueueFileFor("link", "01181267");
  QueueFileFor("second", "01181267");
  Child incoming({kBinkd, "-p", "-P", "2:280/4711@fidonet", second_conf_},
                 dir().Path("second/out.txt"));
  Child outgoing({kBinkd, "-p", "-P", "2:280/1@fidonet", our_conf_}, dir().Path("binkd/poll.txt"));
  auto both = [&](const std::string&) {
    std::string lines = NodeLine(*zpmgr, 1) + "\n" + NodeLine(*zpmgr, 2);
    return lines.find("Mail session with Link BBS (2:280/1)") != std::string::npos &&
           lines.find("Mail session with Second BBS (2:280/2)") != std::string::npos;
  };
  EXPECT_TRUE(zpmgr->WaitFor(both, seconds(15))) << zpmgr->CapturePane() << Diagnose();
  EXPECT_EQ(incoming.Wait(seconds(30)), 0);
  EXPECT_EQ(outgoing.Wait(seconds(30)), 0);
  EXPECT_TRUE(LineShows(*zpmgr, 1, "Waiting for a call or event")) << NodeLine(*zpmgr, 1);
  EXPECT_TRUE(LineShows(*zpmgr, 2, "Waiting for a call or event")) << NodeLine(*zpmgr, 2);
  EXPECT_TRUE(Logged("Mail session started with 2:280/2"));
  EXPECT_TRUE(Logged("Mail session started with 2:280/1"));
  EXPECT_EQ(BridgeFiles(), std::vector<std::string>{});
}

// zpmbinkd is stopped and started again while a session runs: the new one finds the
// session in binkd's log and shows it again, and leaves nothing behind once it ends.
TEST_F(BinkdSessions, ARestartOfTheBridgeMidSessionLeavesNothingStale) {
  Child binkd({kBinkd, "-s", our_conf_}, dir().Path("binkd/out.txt"));
  std::unique_ptr<Child> bridge = StartBridge();
  std::unique_ptr<TmuxSession> zpmgr = StartZpmgr();
  QueueFileFor("link", "01181267");
  Child call({kBinkd, "-p", "-P", "2:280/4711@fidonet", link_conf_}, dir().Path("link/out.txt"));
  ASSERT_TRUE(LineShows(*zpmgr, 1, "Mail session with Link BBS (2:280/1)")) << Diagnose();
  bridge->Stop();
  bridge = StartBridge();
  EXPECT_TRUE(LineShows(*zpmgr, 1, "Mail session with Link BBS (2:280/1)")) << Diagnose();
  EXPECT_EQ(call.Wait(seconds(30)), 0);
  EXPECT_TRUE(LineShows(*zpmgr, 1, "Waiting for a call or event")) << NodeLine(*zpmgr, 1);
  EXPECT_EQ(BridgeFiles(), std::vector<std::string>{});
  bridge->Stop();
  EXPECT_EQ(BridgeFiles(true), std::vector<std::string>{}) << "a stopped bridge holds no line";
}

}  // namespace
}  // namespace zpm::test
