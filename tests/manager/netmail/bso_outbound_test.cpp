// The BinkleyTerm-style outbound: the names for zones, points and flavours, the .req
// lines, the .bsy rule, and the polls and requests that go there instead of netmail
// when ZPM_OUTBOUND is set.
#include "manager/netmail/bso_outbound.h"

#include <gtest/gtest.h>

#include "manager/context/exit_program.h"
#include "manager/loop/semaphore_poll.h"
#include "manager/netmail/message_writer.h"
#include "tests/manager/manager_fixture.h"

namespace zpm {
namespace {

// Checks which files a poll or request produces and what is in them. The first tests call the
// naming and request-text functions directly, touching no disk. The OutboundTest cases then send
// work through WritePollMessageTo and WriteFileRequestTo into a temporary directory and read back
// the files and the log. Work for a node with a .bsy file goes into state.loop.outbound_waiting
// instead, and RetryWaitingOutbound, called directly or through hooks.retry_outbound, writes it
// once that file is gone.
TEST(BsoNames, ZonesPointsAndFlavours) {
  struct Case {
    FidoAddress address;
    Flavour flavour;
    const char* flow;
  } cases[] = {
      {{2, 280, 1, 0}, Flavour::kCrash, "/out/01180001.clo"},
      {{2, 280, 2, 0}, Flavour::kImmediate, "/out/01180002.ilo"},
      {{2, 5020, 0xFFFF, 0}, Flavour::kDirect, "/out/139cffff.dlo"},
      {{1, 1, 2, 0}, Flavour::kHold, "/out.001/00010002.hlo"},
      {{300, 1, 2, 0}, Flavour::kNormal, "/out.12c/00010002.flo"},
      {{2, 280, 1, 12}, Flavour::kCrash, "/out/01180001.pnt/0000000c.clo"},
      {{3, 280, 1, 12}, Flavour::kNormal, "/out.003/01180001.pnt/0000000c.flo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AddressText(c.address));
    // The 2 is the default zone, which gets no directory suffix. Other zones add theirs as three
    // hex digits, so zone 300 gives .12c. Net and node are four hex digits each: 280 is 0118 and
    // 5020 is 139c. A point adds a .pnt directory and eight digits of its own, so point 12 is
    // 0000000c.
    BsoNode node = BsoNodeOf("/out/", 2, c.address);
    std::string expected = c.flow;
    EXPECT_EQ(FlowFileName(node, c.flavour), expected);
    std::string stem = expected.substr(0, expected.size() - 4);
    EXPECT_EQ(RequestFileName(node), stem + ".req");
    EXPECT_EQ(BusyFileName(node), stem + ".bsy");
  }
}

// Runs of blanks separate names and leave no empty lines. A word starting with ! is a password,
// which is repeated after each name in the text, so "a b !pw" becomes two lines.
TEST(BsoNames, RequestLinesOneNameEachWithThePassword) {
  EXPECT_EQ(RequestLines("FILES"), "FILES\r\n");
  EXPECT_EQ(RequestLines("  nodelist.z*   files "), "nodelist.z*\r\nfiles\r\n");
  EXPECT_EQ(RequestLines("MAGIC !secret"), "MAGIC !secret\r\n");
  EXPECT_EQ(RequestLines("a b !pw"), "a !pw\r\nb !pw\r\n");
  EXPECT_EQ(RequestLines("   "), "");
}

class OutboundTest : public ::testing::Test, public test::ManagerFixture {
 protected:
  OutboundTest() {
    dir().MakeDir("outb");
    // The main address is in zone 2, so zone 2 nodes use outb itself while zones 3 and 4 go to
    // outb.003 and outb.004.
    state.akas[0] = FidoAddress{2, 200, 100, 0};
  }
  std::string Out(const std::string& name) { return "outb/" + name; }
  // Counts log lines that contain the text, not occurrences: a line holding it twice adds one.
  int Count(const std::string& text) const {
    int count = 0;
    for (const std::string& line : installation.LogLines()) {
      count += line.find(text) != std::string::npos;
    }
    return count;
  }
  bool Logs(const std::string& text) const { return Count(text) > 0; }
  // Members are set up after the base classes, so installation already has its directory when this
  // path is built.
  test::ScopedEnv outbound_{"ZPM_OUTBOUND", installation.dir().Path("outb/")};
  NodeRecord node_{{2, 280, 1, 0}, "Brisk BBS", "Moscow", "Ivan Petrov", "", ""};
};

TEST_F(OutboundTest, PollsAndRequestsBecomeFlowAndReqFilesInsteadOfMessages) {
  ASSERT_TRUE(WritePollMessageTo(context, {2, 280, 1, 0}, "SysOp"));
  EXPECT_EQ(dir().Read(Out("01180001.clo")), "");
  // The result counts the strings passed in, not the names inside them; "a.zip b.zip" in a later
  // test counts as 1.
  ASSERT_EQ(WriteFileRequestTo(context, node_, {"FILES", "MAGIC !pw"}), 2u);
  EXPECT_EQ(dir().Read(Out("01180001.req")), "FILES\r\nMAGIC !pw\r\n");
  // Neither outb.003 nor its .pnt directory exists yet, so the writer has to create both. The
  // request also leaves a .clo beside the .req.
  ASSERT_EQ(WriteFileRequestTo(context, {{3, 5, 7, 2}, "", "", "", "", ""}, {"X"}), 1u);
  EXPECT_EQ(dir().Read("outb.003/00050007.pnt/00000002.req"), "X\r\n");
  EXPECT_TRUE(dir().Exists("outb.003/00050007.pnt/00000002.clo"));
  EXPECT_TRUE(dir().List("netmail").empty());
  EXPECT_TRUE(dir().Exists("sem/ZPRESCAN.NOW"));
  EXPECT_TRUE(Logs("Forced poll for 2:280/1: '" + dir().Path("outb/01180001.clo") + "'"));
  // One line for the request, not one for each of its files.
  EXPECT_EQ(Count("File request for 2:280/1: '" + dir().Path("outb/01180001.req") + "'"), 1);
  EXPECT_FALSE(dir().Exists(Out("01180001.bsy")));
}

// A .req file written by another program keeps its own line ends, and its last name
// does not run into the first new one.
TEST_F(OutboundTest, RequestsAppendInTheLineEndsOfTheFileThere) {
  // The line end already in the file is used for the new lines and to close an unfinished last
  // name. A file with no line end gets CR LF.
  struct Case {
    const char* there;
    const char* after;
  } cases[] = {
      {"", "a.zip\r\nb.zip\r\n"},
      {"files.lst\r\n", "files.lst\r\na.zip\r\nb.zip\r\n"},
      {"files.lst", "files.lst\r\na.zip\r\nb.zip\r\n"},
      {"files.lst\nbar.zip\n", "files.lst\nbar.zip\na.zip\nb.zip\n"},
      {"files.lst\nbar.zip", "files.lst\nbar.zip\na.zip\nb.zip\n"},
      {"files.lst\r", "files.lst\ra.zip\rb.zip\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.there)));
    // Rewritten for each case, since requests append and would otherwise pile up.
    dir().Write(Out("01180001.req"), c.there);
    ASSERT_EQ(WriteFileRequestTo(context, node_, {"a.zip b.zip"}), 1u);
    EXPECT_EQ(dir().Read(Out("01180001.req")), c.after);
  }
}

// binkd keeps a zone of another domain in that domain's outbound.
TEST_F(OutboundTest, AZoneWithADirectoryOfItsOwnIsWrittenThere) {
  dir().MakeDir("othernet");
  // The suffix is the zone number in decimal. A directory given this way takes no .003 extension;
  // 633/260 is 02790104 in hex.
  test::ScopedEnv othernet("ZPM_OUTBOUND_3", installation.dir().Path("othernet/"));
  ASSERT_TRUE(WritePollMessageTo(context, {3, 633, 260, 0}, "SysOp"));
  ASSERT_TRUE(WritePollMessageTo(context, {3, 633, 260, 1}, "SysOp"));
  ASSERT_TRUE(WritePollMessageTo(context, {4, 1, 2, 0}, "SysOp"));
  EXPECT_TRUE(dir().Exists("othernet/02790104.clo"));
  EXPECT_TRUE(dir().Exists("othernet/02790104.pnt/00000001.clo"));
  EXPECT_TRUE(dir().Exists("outb.004/00010002.clo"));  // no variable of its own
  EXPECT_FALSE(dir().Exists("outb.003"));
  EXPECT_TRUE(Logs("Forced poll for 3:633/260: '" + dir().Path("othernet/02790104.clo") + "'"));
}

// A poll needs the flow file to exist, not to have new content. Emptying it would lose the
// attachment already queued there.
TEST_F(OutboundTest, AnExistingFlowFileIsKeptAsItIs) {
  dir().Write(Out("01180001.clo"), "^/srv/files/report.txt\r\n");
  ASSERT_TRUE(WritePollMessageTo(context, {2, 280, 1, 0}, "SysOp"));
  EXPECT_EQ(dir().Read(Out("01180001.clo")), "^/srv/files/report.txt\r\n");
}

TEST_F(OutboundTest, ABusyNodeWaitsForALaterPollAndIsNotBlocked) {
  dir().Write(Out("01180001.bsy"), "");  // the mailer is in a session with the node
  // A busy node still yields the success result, as the work is accepted and queued rather than
  // written.
  ASSERT_EQ(WriteFileRequestTo(context, node_, {"FILES"}), 1u);
  ASSERT_TRUE(WritePollMessageTo(context, {2, 280, 1, 0}, "SysOp"));
  EXPECT_FALSE(dir().Exists(Out("01180001.req")));
  EXPECT_FALSE(dir().Exists(Out("01180001.clo")));
  EXPECT_EQ(state.loop.outbound_waiting.size(), 2u);
  EXPECT_TRUE(Logs("2:280/1 is in a session; the outbound waits for it"));

  RetryWaitingOutbound(context);  // still busy: nothing changes
  EXPECT_EQ(state.loop.outbound_waiting.size(), 2u);
  // The .bsy belongs to the mailer's session, so a retry must leave it in place.
  EXPECT_TRUE(dir().Exists(Out("01180001.bsy")));

  std::remove(dir().Path(Out("01180001.bsy")).c_str());
  // Poll reaches the retry through this hook, so the queue empties without a direct call here.
  hooks.retry_outbound = [this] { RetryWaitingOutbound(context); };
  Poll(context);
  EXPECT_TRUE(state.loop.outbound_waiting.empty());
  EXPECT_EQ(dir().Read(Out("01180001.req")), "FILES\r\n");
  EXPECT_TRUE(dir().Exists(Out("01180001.clo")));
  EXPECT_FALSE(dir().Exists(Out("01180001.bsy")));
}

TEST_F(OutboundTest, WorkStillWaitingAtTheExitIsTriedOnceMoreAndNamed) {
  hooks.retry_outbound = [this] { RetryWaitingOutbound(context); };
  dir().Write(Out("01180001.bsy"), "");
  dir().Write(Out("00010002.bsy"), "");
  ASSERT_TRUE(WritePollMessageTo(context, {2, 280, 1, 0}, "SysOp"));
  ASSERT_EQ(WriteFileRequestTo(context, {{2, 1, 2, 0}, "", "", "", "", ""}, {"FILES"}), 1u);
  std::remove(dir().Path(Out("01180001.bsy")).c_str());  // this session ended meanwhile
  log.OpenLog("ZPMGR", false);
  // In the tests the exit ends in an exception instead of ending the process, which lets the
  // checks below run.
  EXPECT_THROW(ExitProgram(context, 10, ""), test::ProgramEnded);
  EXPECT_TRUE(dir().Exists(Out("01180001.clo")));
  EXPECT_FALSE(dir().Exists(Out("00010002.req")));
  EXPECT_TRUE(Logs("File request for 2:1/2 not written: the node stayed busy"));
  // Work written by the last retry must not be reported as lost; just the node that is still busy
  // is named.
  EXPECT_FALSE(Logs("Forced poll for 2:280/1 not written"));
}

TEST_F(OutboundTest, WithoutTheVariableMessagesAreWrittenAsBefore) {
  // An empty value counts as no outbound at all, so the poll becomes a netmail message again.
  test::ScopedEnv unset("ZPM_OUTBOUND", "");
  ASSERT_TRUE(WritePollMessageTo(context, {2, 280, 1, 0}, "SysOp"));
  EXPECT_EQ(dir().List("netmail"), std::vector<std::string>{"2.msg"});
  EXPECT_TRUE(dir().List("outb").empty());
}

TEST_F(OutboundTest, AnOutboundThatCannotBeWrittenIsReported) {
  test::ScopedEnv missing("ZPM_OUTBOUND", dir().Path("no/such/outb"));
  EXPECT_FALSE(WritePollMessageTo(context, {2, 280, 1, 0}, "SysOp"));
  EXPECT_TRUE(Logs("Unable to write to the outbound '"));
  // A failed write is reported at once and not queued, unlike work for a busy node.
  EXPECT_TRUE(state.loop.outbound_waiting.empty());
}

}  // namespace
}  // namespace zpm
