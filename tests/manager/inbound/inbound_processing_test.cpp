// Inbound packets: what counts, the search order, and the Received semaphore.
#include <gtest/gtest.h>

#include "foundation/records/external_program.h"
#include "manager/inbound/inbound_processing.h"
#include "manager/loop/semaphore_poll.h"
#include "platform/files/dos_path.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/launch_fixtures.h"

namespace zpm::test {
namespace {

TEST(InboundNames, PacketAndFilePacketTests) {
  struct Case {
    const char* name;
    bool mail, file;
  } cases[] = {
      {"0000ABCD.PKT", true, false}, {"PACKET01.PKT", true, false},  {"0000abcd.pkt", true, false},
      {"r2a00001.pkt", true, false}, {"X.PKT", true, false},         {"12345678.MO0", true, false},
      {"12345678.SU9", true, false}, {"BUNDLE01.MO0", false, false}, {"ABC.TIC", false, true},
      {"FILES.T1C", false, true},    {"ABC.TXC", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMailPacketName(c.name), c.mail) << c.name;
    EXPECT_EQ(IsFilePacketName(c.name), c.file) << c.name;
  }
}

class InboundTest : public testing::Test {
 protected:
  void SetUp() override {
    ConnectInboundProcessing(m_.context);
    // Both scripts append one word to the same file, so its content shows which programs ran, how
    // often and in what order.
    WriteScript(m_.dir(), "bin/TOSS.BAT", "echo toss >> '" + m_.dir().Path("ran") + "'\n");
    WriteScript(m_.dir(), "bin/TIC.BAT", "echo tic >> '" + m_.dir().Path("ran") + "'\n");
    SetProgram(cfg::kTossMailProgram, "bin/TOSS.BAT");
    SetProgram(cfg::kTossFiles, "bin/TIC.BAT");
  }
  void SetProgram(ProgramSlot slot, const std::string& relative) {
    ExternalProgram program;
    program.Set(program_field::kProgramFile, UpperAscii(m_.dir().Path(relative)));
    m_.state.config.record.Set(slot, program);
  }
  // An empty result means that neither script has run, since the first run creates the file.
  std::string Ran() { return m_.dir().Exists("ran") ? m_.dir().Read("ran") : ""; }
  // Searches for a part of a line, because the log puts its own character and the time before the
  // text.
  bool Logged(const std::string& text) {
    for (const std::string& line : m_.installation.LogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  ManagerFixture m_;
};

TEST_F(InboundTest, ReceivedSemaphoreTossesFoundPacketsAndIsRemoved) {
  m_.dir().Write("in/0000abcd.pkt", "packet");
  m_.dir().Write("in/BUNDLE01.MO0", "not a bundle");
  m_.dir().Write("sem/RECEIVED.001", "");
  Poll(m_.context);
  EXPECT_EQ(Ran(), "toss\n");
  EXPECT_TRUE(Logged("Mail packet found: '0000abcd.pkt'"));  // as found
  EXPECT_FALSE(Logged("BUNDLE01.MO0"));
  EXPECT_TRUE(Logged("No file packets found"));
  EXPECT_FALSE(m_.dir().Exists("sem/RECEIVED.001"));
}

// Other tossers name their packets as they like; binkd keeps the name.
TEST_F(InboundTest, APacketNotNamedInHexIsTossedAtTheFlag) {
  m_.dir().Write("in/r2a00001.pkt", "packet");
  m_.dir().Write("sem/RECEIVED.001", "");
  Poll(m_.context);
  EXPECT_EQ(Ran(), "toss\n");
  EXPECT_TRUE(Logged("Mail packet found: 'r2a00001.pkt'"));
  EXPECT_FALSE(Logged("No mail packets found"));
}

// A tosser that, on its first run, does what a mailer may do meanwhile (run), and
// tosses (removes) every packet it finds.
void WriteTosser(TempDir& dir, const std::string& meanwhile, int errorlevel = 0) {
  std::string ran = "'" + dir.Path("ran") + "'";
  std::string first = "'" + dir.Path("first-run-done") + "'";
  // The order inside the script matters. The packets are removed before the meanwhile commands
  // run, so a packet those commands drop outlives the first run. The marker limits them to that
  // run. The star stands outside the quotes so that the shell expands it, and it matches
  // lower-case names, as the packets of these tests have.
  WriteScript(dir, "bin/TOSS.BAT",
              "echo toss >> " + ran + "\nrm -f '" + dir.Path("in") + "'/*.pkt\n" + "if [ ! -e " +
                  first + " ]; then touch " + first + "; " + meanwhile + "; fi\n" + "exit " +
                  std::to_string(errorlevel) + "\n");
}

TEST_F(InboundTest, AFlagMadeWhileTheTosserRunsStartsAnotherToss) {
  WriteTosser(m_.dir(), "echo late > '" + m_.dir().Path("in/0000beef.pkt") + "'; touch '" +
                            m_.dir().Path("sem/RECEIVED.002") + "'");
  m_.dir().Write("in/0000abcd.pkt", "packet");
  m_.dir().Write("sem/RECEIVED.001", "");
  Poll(m_.context);
  // One toss, though 0000beef.pkt is already waiting: it came with a flag of its own, which the
  // next poll answers.
  EXPECT_EQ(Ran(), "toss\n");
  EXPECT_TRUE(m_.dir().Exists("sem/RECEIVED.002"));  // the mailer's new flag survives
  EXPECT_TRUE(m_.dir().Exists("in/0000beef.pkt"));
  Poll(m_.context);
  EXPECT_EQ(Ran(), "toss\ntoss\n");
  EXPECT_FALSE(m_.dir().Exists("sem/RECEIVED.002"));
  EXPECT_TRUE(m_.dir().List("in").empty());
}

TEST_F(InboundTest, ATossMailSemaphoreMadeAgainDuringTheRunStaysForTheNextPoll) {
  m_.state.config.record.Set(cfg::kTossMail, "TOSS.NOW");
  // The semaphore name was set after the fixture had derived its configuration, so it has to be
  // derived again.
  DeriveConfiguration(m_.state.dirs.bbs, m_.state.config);
  WriteTosser(m_.dir(), "touch '" + m_.dir().Path("sem/TOSS.NOW") + "'");
  m_.dir().Write("in/0000abcd.pkt", "packet");
  m_.dir().Write("sem/TOSS.NOW", "");
  Poll(m_.context);
  EXPECT_EQ(Ran(), "toss\n");
  // The script makes the same name again while it runs. Removing the semaphore after the run
  // instead of before it would delete this new request.
  EXPECT_TRUE(m_.dir().Exists("sem/TOSS.NOW"));
  Poll(m_.context);
  EXPECT_FALSE(m_.dir().Exists("sem/TOSS.NOW"));
}

TEST_F(InboundTest, APacketThatArrivesDuringTheTossIsTossedWithoutAFlag) {
  WriteTosser(m_.dir(), "echo late > '" + m_.dir().Path("in/0000beef.pkt") + "'");
  m_.dir().Write("in/0000abcd.pkt", "packet");
  m_.dir().Write("sem/RECEIVED.001", "");
  Poll(m_.context);
  // With no new flag to trigger a later poll, the same poll has to look again after the first
  // toss.
  EXPECT_EQ(Ran(), "toss\ntoss\n");
  EXPECT_TRUE(m_.dir().List("in").empty());
}

TEST_F(InboundTest, APacketTheTosserLeavesIsNotTossedOverAndOver) {
  WriteScript(m_.dir(), "bin/TOSS.BAT", "echo toss >> '" + m_.dir().Path("ran") + "'\nexit 3\n");
  m_.dir().Write("in/0000abcd.pkt", "bad packet");
  m_.dir().Write("sem/RECEIVED.001", "");
  Poll(m_.context);
  // The packet is still there after the run, so searching again until the inbound is empty would
  // never end.
  EXPECT_EQ(Ran(), "toss\n");
  EXPECT_TRUE(Logged("? ") && Logged("TOSS.BAT' ended with errorlevel 3"));
}

TEST_F(InboundTest, SuppressedWorkLeavesTheSemaphoreUntilAllowedAgain) {
  m_.dir().Write("in/0000ABCD.PKT", "packet");
  m_.dir().Write("sem/RECEIVED.001", "");
  m_.dir().Write("sem/ZPNOMAIL.MGR", "");
  m_.dir().Write("sem/ZPNOFILE.MGR", "");
  // The flags have to be brought up to date after the files change and before the poll that
  // depends on them.
  UpdateSuppressionFlags(m_.context);
  Poll(m_.context);
  // The request is kept while the work is suppressed; removing it here would leave the packet
  // untossed later.
  EXPECT_TRUE(m_.dir().Exists("sem/RECEIVED.001"));
  EXPECT_EQ(Ran(), "");
  std::remove(m_.dir().Path("sem/ZPNOMAIL.MGR").c_str());
  std::remove(m_.dir().Path("sem/ZPNOFILE.MGR").c_str());
  UpdateSuppressionFlags(m_.context);
  Poll(m_.context);
  EXPECT_FALSE(m_.dir().Exists("sem/RECEIVED.001"));
  EXPECT_EQ(Ran(), "toss\n");
}

TEST_F(InboundTest, KeySearchIsForcedAndSecondInboundIsMarked) {
  m_.dir().MakeDir("in2");
  m_.dir().Write("in2/ABC.TIC", "tic");
  m_.state.config.record.Set(cfg::kSecInbound, UpperAscii(m_.dir().Path("in2/")));
  SemaphoreSearch(m_.context, "");
  // The first inbound holds no mail packet, yet the tosser runs, because this search is forced.
  EXPECT_EQ(Ran(), "toss\ntic\n");
  EXPECT_TRUE(Logged("File packet found: 'ABC.TIC' (Sec)"));
}

// The "found" lines of the log, in order, without the log character and time.
std::vector<std::string> FoundLines(const Installation& installation) {
  std::vector<std::string> found;
  for (const std::string& line : installation.LogLines()) {
    // The colon and quote keep out lines such as "No file packets found". The first twelve
    // characters are the log character and the time.
    if (line.find(" found: '") != std::string::npos) found.push_back(line.substr(12));
  }
  return found;
}

TEST_F(InboundTest, AFullInboundIsReportedMaskByMaskAndOnceWhenBothInboundsAreOne) {
  for (int i = 0; i < 2000; ++i) m_.dir().Write("in/F" + std::to_string(i) + ".ZIP", "");
  for (const char* name :
       {"0000000B.SU1", "0000000A.PKT", "12345678.MOC", "0000abcd.mo0", "FILES.T1C", "ABC.TIC",
        "ABC.TXC", "PACKET01.PKT", "BUNDLE01.SU1", "0000000C.FRX", "0000000E\n? 0:0 X.PKT"}) {
    m_.dir().Write(std::string("in/") + name, "");
  }
  m_.dir().MakeDir("in/0000000D.PKT");  // a directory is no packet
  m_.state.config.record.Set(cfg::kSecInbound, UpperAscii(m_.dir().Path("in/")));
  m_.dir().Write("sem/RECEIVED.001", "");
  Poll(m_.context);
  EXPECT_EQ(
      FoundLines(m_.installation),
      (std::vector<std::string>{
          "Mail packet found: '0000000A.PKT'", "Mail packet found: '0000000E\\x0A? 0:0 X.PKT'",
          "Mail packet found: 'PACKET01.PKT'", "Mail packet found: '0000abcd.mo0'",
          "Mail packet found: '12345678.MOC'", "Mail packet found: '0000000C.FRX'",
          "Mail packet found: '0000000B.SU1'", "File packet found: 'ABC.TIC'",
          "File packet found: 'FILES.T1C'"}));
  EXPECT_EQ(Ran(), "toss\ntic\n");
}

TEST_F(InboundTest, AFilePacketThatArrivesWhileTheTosserRunsIsFound) {
  WriteTosser(m_.dir(), "echo tic > '" + m_.dir().Path("in/LATE.TIC") + "'");
  m_.dir().Write("in/0000abcd.pkt", "packet");
  m_.dir().Write("sem/RECEIVED.001", "");
  Poll(m_.context);
  // The file packet did not exist when the poll began, so the file search has to come after the
  // toss.
  EXPECT_EQ(Ran(), "toss\ntic\n");
  EXPECT_TRUE(Logged("File packet found: 'LATE.TIC'"));
}

TEST_F(InboundTest, MissingScannerIsReportedAndItsSemaphoreRemoved) {
  SetProgram(cfg::kScanMail, "bin/NOSCAN.BAT");
  m_.dir().Write("sem/ECHOMAIL.OUT", "");
  // The configured scanner does not exist. Its semaphore goes all the same, or it would keep
  // asking for a scan that cannot start.
  ScanMessageBase(m_.context, UpperAscii(m_.dir().Path("sem/ECHOMAIL.OUT")));
  EXPECT_TRUE(Logged("NOSCAN.BAT': File not found"));
  EXPECT_FALSE(m_.dir().Exists("sem/ECHOMAIL.OUT"));
}

// An entry without a program (here blanks only) is skipped without a word where it runs
// unattended and on Ctrl-T, which asks for a search; Ctrl-S and Tab ask for the program
// itself and are told it is not defined.
TEST_F(InboundTest, EntriesWithoutAProgramAreSkippedUnlessAKeyAskedForThem) {
  ExternalProgram blank;
  blank.Set(program_field::kProgramFile, "   ");
  for (ProgramSlot slot :
       {cfg::kTossMailProgram, cfg::kTossFiles, cfg::kScanMail, cfg::kImportMail}) {
    m_.state.config.record.Set(slot, blank);
  }
  auto errors = [&] {
    int count = 0;
    for (const std::string& line : m_.installation.LogLines()) count += line.starts_with("? ");
    return count;
  };
  m_.dir().Write("in/0000abcd.pkt", "packet");
  m_.dir().Write("in/ABC.TIC", "tic");
  m_.dir().Write("sem/RECEIVED.001", "");
  m_.dir().Write("sem/ECHOMAIL.OUT", "");
  Poll(m_.context);
  ScanMessageBase(m_.context, UpperAscii(m_.dir().Path("sem/ECHOMAIL.OUT")));
  SemaphoreSearch(m_.context, "");
  EXPECT_EQ(errors(), 0);
  EXPECT_TRUE(Logged("Mail packet found: '0000abcd.pkt'"));
  EXPECT_FALSE(m_.dir().Exists("sem/RECEIVED.001"));
  EXPECT_FALSE(m_.dir().Exists("sem/ECHOMAIL.OUT"));
  EXPECT_EQ(Ran(), "");

  ScanMessageBase(m_.context, "");
  ImportNetmail(m_.context, true);
  EXPECT_EQ(errors(), 2);
  EXPECT_TRUE(Logged("? ") &&
              Logged("Unable to execute the Scan mail program: Program not defined"));
  EXPECT_TRUE(Logged("Unable to execute the Import mail program: Program not defined"));
  EXPECT_NE(m_.Shown().back().find("Waiting for new mail or files"), std::string::npos);
}

}  // namespace
}  // namespace zpm::test
