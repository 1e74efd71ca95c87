/*
 * Prepares an installation in which zpmgr, crashmail and two binkd sites work on the same
 * directories, and gives the tests their shared steps and checks. SetUp writes the configuration,
 * crashmail's preferences and the nodelist and picks two ports; StartZpmgr then runs zpmgr on
 * those files in tmux. OurBinkd and LinkBinkd describe the two ends of one connection from the
 * same ports and addresses. Results are read from outside the programs: from the log, the captured
 * screen and the directories.
 */
#include "tests/interop/beside_peers.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm::test {
namespace {

namespace fs = std::filesystem;

void WriteLinkNodelist(const std::string& directory) {
  NodelistEntry entry;
  entry.address = kLink;
  entry.system_name = "Link BBS";
  entry.location = "Loopback";
  entry.sysop = kLinkSysop;
  entry.flags = "IBN";
  std::string error;
  ASSERT_TRUE(WriteNodelistIndex(directory, {&entry, 1}, {}, &error)) << error;
}

}  // namespace

void BesidePeers::SetUp() {
  // Both skips return before anything is set up, so a machine without the peers reports a skipped
  // test and not a failed one.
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
  // SetProgram and SetUser change only the configuration held in memory, so they have to come
  // before WriteConfig for the zpmgr process to see them.
  SetProgram(cfg::kScanMail, "SCAN SETTINGS $[ZPMGR]/cm/crashmail.prefs");
  FieldRecord user = config.User(0);
  user.Set(user_field::kName, kOurSysop);
  config.SetUser(0, user);
  installation.WriteConfig();
  Load();
  state.akas[0] = kOurNode;  // as startup takes it from BL.SYS
  WriteLinkNodelist(dir().Path("nodelist"));
  std::tie(our_port_, link_port_) = TwoLoopbackPorts();
  ASSERT_NE(our_port_, 0);
}

// Fills the slot in memory only; a caller that uses it after SetUp must write the configuration
// again before StartZpmgr.
void BesidePeers::SetProgram(ProgramSlot slot, const std::string& switches) {
  ExternalProgram program;
  program.Set(program_field::kProgramFile, kCrashmail);
  program.Set(program_field::kSwitches, switches);
  program.Set(program_field::kDisableRescan, true);  // the rescan afterwards shows new mail
  installation.config().Set(slot, program);
}

std::unique_ptr<TmuxSession> BesidePeers::StartZpmgr(
    std::vector<std::pair<std::string, std::string>> extra) {
  extra.emplace_back("ZPM_OUTBOUND", dir().Path("outb"));
  auto session =
      std::make_unique<TmuxSession>(ZpmgrCommand(), ZpmgrOptions(installation, std::move(extra)));
  // An EXPECT, because ASSERT macros cannot be used in a function that returns a value. The
  // session is returned even when the text never appears, and the test goes on with a failure
  // recorded.
  EXPECT_TRUE(session->WaitForText("Waiting for new mail or files")) << session->CapturePane();
  return session;
}

// Counts lines, not occurrences: a line that holds text twice adds 1.
int BesidePeers::LogCount(const std::string& text) const {
  int count = 0;
  for (const std::string& line : installation.LogLines()) {
    count += line.find(text) != std::string::npos;
  }
  return count;
}

// Looks only at row 23 of the captured pane, counted from 1, so "Mail" elsewhere on the screen
// does not count. A capture with fewer rows gives false.
bool BesidePeers::MailLit(const TmuxSession& session) {
  std::istringstream screen(session.CapturePane());
  std::string row;
  for (int r = 1; r <= 23 && std::getline(screen, row); ++r) {
    if (r == 23) return row.find("Mail") != std::string::npos;
  }
  return false;
}

void BesidePeers::ExpectTossedAndShown(const TmuxSession& session) {
  using std::chrono::seconds;
  // The toss runs in other processes, so its log line is awaited first; the checks that do not
  // wait rely on it having been reached.
  EXPECT_TRUE(
      WaitUntil([&] { return Logged("Msg #2 from Joe Remote to Test Sysop"); }, seconds(15)))
      << session.CapturePane();
  // The doubled slash is expected: the macro's value ends in a slash and the switches add their
  // own, which gives "mgr//cm/crashmail.prefs".
  EXPECT_TRUE(Logged("Executing: '/usr/bin/crashmail TOSS SETTINGS " + dir().Path("mgr/") +
                     "/cm/crashmail.prefs'"));
  EXPECT_TRUE(WaitUntil([&] { return MailLit(session); }, seconds(15))) << session.CapturePane();
  EXPECT_TRUE(Empty("in"));
  EXPECT_FALSE(dir().Exists(std::string("sem/") + kFlag));
  EXPECT_TRUE(dir().Exists("netmail/2.msg"));
}

// Mirrors LinkBinkd: each site's port is the other's link_port, each address the other's link, and
// the password must be equal on both sides for the session to be accepted. Only this site gets a
// flag, the file zpmgr watches as its semaphore.
BinkdSite BesidePeers::OurBinkd() {
  BinkdSite site;
  site.directory = dir().Path("mgr/binkd");
  site.address = kOurNode;
  site.port = our_port_;
  site.outbound = dir().Path("outb");
  site.inbound = dir().Path("in");
  site.flag = dir().Path(std::string("sem/") + kFlag);
  site.link = kLink;
  site.link_port = link_port_;
  site.password = "secret";
  return site;
}

BinkdSite BesidePeers::LinkBinkd() {
  BinkdSite site;
  site.directory = dir().Path("link");
  site.address = kLink;
  site.port = link_port_;
  site.outbound = dir().Path("link/outb");
  site.inbound = dir().Path("link/in");
  site.link = kOurNode;
  site.link_port = our_port_;
  site.password = "secret";
  return site;
}

std::optional<int> BesidePeers::LinkCallsUs(const std::string& link_conf) {
  // The test starts our binkd as a separate process, which may not be listening yet; a call made
  // too early would be refused.
  EXPECT_TRUE(WaitForListener(our_port_));
  // Here -P asks for a poll of our node and -p makes binkd end after its calls. An empty result is
  // unequal to 0, so a caller that expects 0 fails on it as well.
  return RunToEnd({kBinkd, "-p", "-P", AddressText(kOurNode) + "@fidonet", link_conf},
                  dir().Path("link/out.txt"), std::chrono::seconds(20));
}

// The extension includes its dot, as in ".req", and is compared with case. Files come in directory
// order, which is unspecified, so a test that expects several must not rely on their order.
std::vector<std::string> BesidePeers::LinkReceived(const std::string& extension) {
  std::vector<std::string> texts;
  for (const auto& entry : fs::directory_iterator(dir().Path("link/in"))) {
    if (entry.path().extension() != extension) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return texts;
}

}  // namespace zpm::test
