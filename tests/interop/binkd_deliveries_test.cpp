// What binkd delivers and picks up, with the real binkd on the loopback: packets named
// as other tossers name them, a nodediff that comes without mail, request files that
// were there before, and a poll in the zone of another binkd domain.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/nodelist/nodelist_index.h"
#include "foundation/records/nodelist_list.h"
#include "manager/netmail/bso_outbound.h"
#include "manager/netmail/message_writer.h"
#include "tests/interop/beside_peers.h"
#include "tests/utilities/zpmnlc/nodelist_texts.h"
#include "utilities/zpminit/installation_plan.h"
#include "utilities/zpminit/path_store.h"

namespace zpm::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

class BinkdDeliveries : public BesidePeers {
 protected:
  // Our binkd with the flag line zpminit asks for.
  std::string WriteOurConf() {
    BinkdSite ours = OurBinkd();
    ours.flag_masks =
        std::string(init::kFlagMailMasks) + " " + std::string(init::kFlagNodelistMasks);
    return WriteBinkdConf(ours);
  }
  // The link sends these files to us in its next session, and removes them.
  void LinkSends(const std::vector<std::string>& files) {
    std::string flow;
    for (const std::string& file : files) flow += "^" + file + "\r\n";
    dir().Write("link/outb/01181267.flo", flow);
  }
  std::string Field1(const FidoAddress& address) {
    NodelistIndex index = OpenNodelistIndex(dir().Path("nodelist"));
    std::string field = "(none)";
    if (FindAddress(index, address)) {
      ReadEntryLine(index);
      field = EntryField(index, 1);
    }
    CloseNodelistIndex(index);
    return field;
  }
};

// binkd keeps the names the sending tosser gave; crashmail tosses any *.pkt.
TEST_F(BinkdDeliveries, PacketsNamedByAnotherTosserAreTossedAtTheFlag) {
  std::string our_conf = WriteOurConf();
  std::string link_conf = WriteBinkdConf(LinkBinkd());
  std::vector<std::string> sent;
  for (const char* name : {"r2a00001.pkt", "r2a00002.pkt"}) {
    std::string written = WriteNetmailPacket(dir().Path(std::string("link/made/") + name), kLink,
                                             kLinkSysop, kOurNode, kOurSysop, name);
    ASSERT_FALSE(written.empty());
    sent.push_back(dir().Path(std::string("link/") + name));
    fs::rename(written, sent.back());
  }
  LinkSends(sent);
  Child our_binkd({kBinkd, "-s", our_conf}, dir().Path("mgr/binkd/out.txt"));
  std::unique_ptr<TmuxSession> zpmgr = StartZpmgr();
  EXPECT_EQ(LinkCallsUs(link_conf), 0) << dir().Read("link/binkd.log");

  EXPECT_TRUE(
      WaitUntil([&] { return Logged("Msg #3 from Joe Remote to Test Sysop"); }, seconds(15)))
      << zpmgr->CapturePane();
  EXPECT_TRUE(Logged("Mail packet found: 'r2a00001.pkt'"));
  EXPECT_TRUE(Logged("Mail packet found: 'r2a00002.pkt'"));
  EXPECT_FALSE(Logged("No mail packets found"));
  EXPECT_TRUE(Empty("in"));
  EXPECT_FALSE(dir().Exists(std::string("sem/") + kFlag));
}

// The nodediff makes binkd's flag although no mail comes with it; the nodelist search
// after the (empty) mail search finds it and Upd nodelist (zpmnlc) applies it.
TEST_F(BinkdDeliveries, ANodediffThatComesAloneIsCompiled) {
  fs::remove_all(dir().Path("nodelist"));  // this test's list instead of the link's
  dir().MakeDir("nodelist");
  std::vector<std::string> lines = SmallNodelistLines();
  std::string old_list = NodelistFile(345, lines);
  dir().Write("nodelist/NODELIST.345", old_list);
  ASSERT_EQ(RunNlc({"--nodelist", dir().Path("nodelist")}).errorlevel, 0);
  lines.push_back(",2,Newcomer,Elsewhere,New_Sysop,1,9600");
  std::string new_list = NodelistFile(352, lines);
  dir().Write("link/NODEDIFF.352",
              NodediffFile(FirstLine(old_list),
                           {"D1", "A1", FirstLine(new_list), "C" + std::to_string(lines.size() - 1),
                            "A1", lines.back()}));
  ASSERT_TRUE(WriteNodelistFile(dir().Path("mgr/NODELIST.MGR"), {DefaultNodelistListEntry()}));
  ExternalProgram updater;
  // Through a macro (it reads SETUP.MGR in ZPMGR): the build directory's path may be
  // longer than the stored field.
  ScopedEnv zpmnlc("ZPM_TEST_ZPMNLC", ZPM_ZPMNLC);
  updater.Set(program_field::kProgramFile, "$[ZPM_TEST_ZPMNLC]");
  installation.config().Set(cfg::kUpdNodelist, updater);
  installation.WriteConfig();
  std::string our_conf = WriteOurConf();
  std::string link_conf = WriteBinkdConf(LinkBinkd());
  LinkSends({dir().Path("link/NODEDIFF.352")});

  Child our_binkd({kBinkd, "-s", our_conf}, dir().Path("mgr/binkd/out.txt"));
  std::unique_ptr<TmuxSession> zpmgr = StartZpmgr();
  EXPECT_EQ(LinkCallsUs(link_conf), 0) << dir().Read("link/binkd.log");
  EXPECT_TRUE(WaitUntil([&] { return dir().Exists("nodelist/NODELIST.352"); }, seconds(15)))
      << dir().Read("mgr/ZPMGR.LOG") << dir().Read("mgr/ZPMOUT/zpmnlc.LOG");
  EXPECT_EQ(dir().Read("nodelist/NODELIST.352"), new_list);
  EXPECT_EQ(Field1({2, 300, 2, 0}), "Newcomer");
  EXPECT_TRUE(Logged("Semaphore '" + dir().Path(std::string("sem/") + kFlag) + "' found"));
  EXPECT_TRUE(Logged("Nodediff found: 'NODEDIFF.352'"));
  EXPECT_TRUE(Logged(std::string("Executing: ") + ZPM_ZPMNLC));
  EXPECT_TRUE(WaitUntil([&] { return Empty("in"); }, seconds(5)));
}

// A .req another program left for the link: binkd carries the appended names, one a
// line, in the file's own line ends.
TEST_F(BinkdDeliveries, RequestsAppendedToAnExistingReqReachTheLinkWholeLineByLine) {
  std::string our_conf = WriteOurConf();
  std::string link_conf = WriteBinkdConf(LinkBinkd());
  Child our_binkd({kBinkd, "-s", our_conf}, dir().Path("mgr/binkd/out.txt"));
  ScopedEnv outbound("ZPM_OUTBOUND", dir().Path("outb"));
  const NodeRecord link{kLink, "Link BBS", "Loopback", kLinkSysop, "", ""};
  const std::pair<const char*, const char*> kCases[] = {
      {"files.lst", "files.lst\r\nbar.zip\r\nnodelist.z*\r\n"},  // no line end at its end
      {"files.lst\nold.zip", "files.lst\nold.zip\nbar.zip\nnodelist.z*\n"},  // LF lines
  };
  for (const auto& [there, received] : kCases) {
    SCOPED_TRACE(there);
    dir().Write("outb/01180001.req", there);
    ASSERT_EQ(WriteFileRequestTo(context, link, {"bar.zip nodelist.z*"}), 1u);
    EXPECT_EQ(LinkCallsUs(link_conf), 0) << dir().Read("link/binkd.log");
    EXPECT_EQ(LinkReceived(".req"), std::vector<std::string>{received});
    EXPECT_FALSE(dir().Exists("outb/01180001.req"));
    fs::remove_all(dir().Path("link/in"));
    fs::create_directories(dir().Path("link/in"));
  }
}

// binkd keeps zone 3 of "domain othernet" in othernet's directory and calls a node
// only from there; zpminit hands the directory to zpmgr as ZPM_OUTBOUND_3.
TEST_F(BinkdDeliveries, APollInAZoneOfAnotherDomainIsCalled) {
  const FidoAddress other{3, 633, 260, 0};
  BinkdSite ours = OurBinkd();
  ours.extra = "domain othernet " + dir().Path("othernet") + " 3\n";
  ours.link = other;
  ours.link_domain = "othernet";
  std::string our_conf = WriteBinkdConf(ours);
  BinkdSite theirs = LinkBinkd();
  theirs.address = other;
  theirs.domain = "othernet";
  theirs.extra = "domain fidonet " + dir().Path("link/fidonet") + " 2\n";
  std::string link_conf = WriteBinkdConf(theirs);

  init::InitOptions options;
  options.binkd = our_conf;
  options.directory = dir().Path("zpm");
  dir().MakeDir("root");
  init::PlanResult planned =
      init::MakeInstallationPlan(options, dir().Path("zpm"), dir().Path("root"));
  ASSERT_EQ(planned.exit_code, 0) << planned.error;
  ASSERT_EQ(planned.plan.zone_outbounds.size(), 1u);
  auto [zone, directory] = planned.plan.zone_outbounds[0];
  EXPECT_EQ(zone, 3);
  ScopedEnv outbound("ZPM_OUTBOUND", init::WithoutSlash(planned.plan.outbound));
  ScopedEnv othernet(std::string(ZoneOutboundVariable(3)), directory);
  ASSERT_TRUE(WritePollMessageTo(context, other, ""));
  EXPECT_TRUE(dir().Exists("othernet/02790104.clo"));

  Child link_binkd({kBinkd, "-s", link_conf}, dir().Path("link/out.txt"));
  ASSERT_TRUE(WaitForListener(link_port_));
  // binkd as a client only: it calls what its outbound holds, then ends.
  EXPECT_EQ(RunToEnd({kBinkd, "-p", our_conf}, dir().Path("mgr/binkd/out.txt"), seconds(20)), 0);
  std::string log = dir().Read("mgr/binkd/binkd.log");
  EXPECT_NE(log.find("done (to 3:633/260@othernet, OK"), std::string::npos) << log;
  EXPECT_FALSE(dir().Exists("othernet/02790104.clo"));
}

}  // namespace
}  // namespace zpm::test
