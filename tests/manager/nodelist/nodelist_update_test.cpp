// The nodelist update: NODELIST.MGR as read, which files count, what holds the update
// back, and the updater run as a real child program.
#include <gtest/gtest.h>

#include "foundation/nodelist/nodelist_index.h"
#include "foundation/records/external_program.h"
#include "foundation/records/nodelist_list.h"
#include "manager/inbound/inbound_processing.h"
#include "manager/loop/semaphore_poll.h"
#include "manager/nodelist/nodelist_update.h"
#include "platform/files/dos_path.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/launch_fixtures.h"
#include "utilities/zpmnlc/nodelist_crc.h"

namespace zpm::test {
namespace {

using Names = std::pair<std::string, std::string>;  // nodelist and nodediff name

// The bytes of a NODELIST.MGR with these entries, then the raw tail.
std::vector<uint8_t> NodelistBytes(const std::vector<Names>& entries,
                                   const std::vector<uint8_t>& tail = {}) {
  // The tail is appended as it is, without padding, so a caller can end the file in the middle of
  // a record.
  std::vector<uint8_t> bytes;
  for (const auto& [nodelist, nodediff] : entries) {
    NodelistListEntry entry;
    entry.Set(nodelist_field::kNodelistName, nodelist);
    entry.Set(nodelist_field::kNodediffName, nodediff);
    bytes.insert(bytes.end(), entry.raw().begin(), entry.raw().end());
  }
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// The last lines of a search that found something and ran the updater.
std::vector<std::string> WithUpdaterRun(std::vector<std::string> lines,
                                        const std::string& updater) {
  // The literal is split after \xC0 because a hex escape takes in every hex digit that follows,
  // and the E of "Executing" is one.
  lines.push_back(
      "  \xC0"
      "Executing: " +
      updater);
  lines.push_back("  Waiting for new mail or files");
  return lines;
}

// Entries are counted in whole records of 21 bytes: 40 bytes give one entry and a rest of 19 that
// is dropped, 20 bytes give none, and 260 records are cut to 250.
TEST(NodelistFile, EntriesAreWholeRecordsOfTheFirst250) {
  TempDir dir;
  std::vector<uint8_t> forty =
      NodelistBytes({{"NODELIST", "NODEDIFF"}}, std::vector<uint8_t>(19, 0xEE));
  std::vector<Names> many;
  for (int i = 0; i < 260; ++i) many.emplace_back("N" + std::to_string(i), "D");
  // A length byte of 255 and names that run into the next field.
  std::vector<uint8_t> hostile(kNodelistEntrySize, 'X');
  // Byte 1 is the length of the nodelist name and byte 10 that of the nodediff name, each followed
  // by 8 characters. Lengths of 255 and 200 must therefore be cut to 8, or the first name would
  // run on into the second.
  hostile[1] = 255;
  hostile[10] = 200;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t entries;
    const char* first_nodelist;
    const char* first_nodediff;
  } cases[] = {
      {"forty bytes", forty, 1, "NODELIST", "NODEDIFF"},
      {"short", std::vector<uint8_t>(20, 1), 0, "", ""},
      {"260 entries", NodelistBytes(many), 250, "N0", "D"},
      {"hostile lengths", hostile, 1, "XXXXXXXX", "XXXXXXXX"},
  };
  for (const Case& c : cases) {
    dir.WriteBytes("NODELIST.MGR", c.bytes);
    std::vector<NodelistListEntry> entries = ReadNodelistFile(dir.Path("NODELIST.MGR"));
    ASSERT_EQ(entries.size(), c.entries) << c.name;
    // The short file has no entry, and entries[0] below must not be read then.
    if (entries.empty()) continue;
    EXPECT_EQ(entries[0].Get(nodelist_field::kNodelistName), c.first_nodelist) << c.name;
    EXPECT_EQ(entries[0].Get(nodelist_field::kNodediffName), c.first_nodediff) << c.name;
  }
  // A file that is not there reads as an empty list, the same result as a file too short for one
  // record.
  EXPECT_TRUE(ReadNodelistFile(dir.Path("MISSING.MGR")).empty());
}

// A name holding a path separator or a drive colon is refused whole, not cut to its last part:
// "..\\ZP\\B" gives an empty name and not "B". Blanks around a plain name are removed.
TEST(NodelistFile, SearchNamesStayInTheirDirectory) {
  struct Case {
    const char* field;
    const char* name;
  } cases[] = {
      {"nodelist", "NODELIST"},
      {" NODEDIFF\0", "NODEDIFF"},
      {"..\\ZP\\B", ""},
      {"C:BL", ""},
      {"../X", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchBaseName(c.field), c.name) << c.field;
}

// Runs the search through its hook against real directories and a real script as updater. A test
// puts files into the inbound directories, calls Update() and then compares the log with what the
// script wrote to "ran". The configuration and the entries are held in m_.state, so a test changes
// them there before it calls Update().
class NodelistUpdateTest : public testing::Test {
 protected:
  void SetUp() override {
    // Needed before any Update(), which reaches the search through the hook alone.
    ConnectNodelistUpdate(m_.context);
    // The script appends its arguments, so "ran" holds one line for each start and a second start
    // would show.
    WriteScript(m_.dir(), "bin/UPDNL.BAT", "echo \"$@\" >> '" + m_.dir().Path("ran") + "'\n");
    SetUpdater(Updater());
    UseNodelistFile(NodelistBytes({{"NODELIST", "NODEDIFF"}}));
  }
  void SetUpdater(const std::string& file) {
    // The path is stored in capitals while the directories on disk keep their own letters, so
    // starting the updater also depends on a lookup that ignores case.
    ExternalProgram program;
    program.Set(program_field::kProgramFile, file);
    program.Set(program_field::kSwitches, "/APPLY -Q");
    m_.state.config.record.Set(cfg::kUpdNodelist, program);
  }
  // Writes NODELIST.MGR and takes it as startup does.
  void UseNodelistFile(const std::vector<uint8_t>& bytes) {
    m_.dir().WriteBytes("mgr/NODELIST.MGR", bytes);
    // The file name is joined on directly, so dirs.manager has to end with a separator.
    m_.state.nodelists = ReadNodelistFile(m_.state.dirs.manager + "NODELIST.MGR");
  }
  // Creates the directory and returns its name as the configuration holds it, in capitals and with
  // a closing separator.
  std::string Directory(const char* relative) {
    m_.dir().MakeDir(relative);
    return UpperAscii(m_.dir().Path(relative)) + "/";
  }
  std::string Updater() { return UpperAscii(m_.dir().Path("bin/UPDNL.BAT")); }
  // No file means the updater was never started, and that reads as an empty string.
  std::string Ran() { return m_.dir().Exists("ran") ? m_.dir().Read("ran") : ""; }
  // The log lines after the separator, as log character + blank + text.
  std::vector<std::string> Logged() {
    // Columns 2 to 11, which hold the time, are cut out so that whole lines can be compared.
    // Separator lines and lines of 12 characters or fewer are left out.
    std::vector<std::string> lines;
    for (const std::string& line : m_.installation.LogLines()) {
      if (line.size() > 12 && line.compare(0, 10, "----------") != 0) {
        lines.push_back(line.substr(0, 2) + line.substr(12));
      }
    }
    return lines;
  }
  // The count must come from an earlier Logged().size(). A larger number than there are lines now
  // would move the end iterator past the vector.
  std::vector<std::string> LoggedSince(size_t before) {
    std::vector<std::string> lines = Logged();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
    return lines;
  }
  void Update() { CallHook(m_.hooks.nodelist_search); }

  ManagerFixture m_;
};

// Three files are found, but the updater is started once for all of them. NODES.TXT has another
// base name, and NODELIST.DIR is a directory, so neither is reported.
TEST_F(NodelistUpdateTest, FoundFilesAreReportedAndTheUpdaterRunsOnce) {
  m_.dir().Write("in/NODELIST.123", "list");
  m_.dir().Write("in/nodediff.130", "diff");
  m_.dir().Write("in/NODES.TXT", "other");
  // The line break in this name has to appear in the log as \x0D\x0A in plain characters. Written
  // raw, it would start a new log line beginning with "! X".
  m_.dir().Write("in/NODEDIFF.1\r\n! X", "a name that would forge a log line");
  m_.dir().MakeDir("in/NODELIST.DIR");
  Update();
  // Names are logged in capitals and in sorted order: the carriage return after "NODEDIFF.1" sorts
  // before the "3" of "NODEDIFF.130".
  EXPECT_EQ(Logged(), WithUpdaterRun({"+ Searching for nodelist/nodelist difference files",
                                      "* Nodelist found: 'NODELIST.123'",
                                      "* Nodediff found: 'NODEDIFF.1\\x0D\\x0A! X'",
                                      "* Nodediff found: 'NODEDIFF.130'"},
                                     Updater()));
  EXPECT_EQ(Ran(), "/APPLY -Q\n");
  // The updater alone decides what happens to the files.
  EXPECT_TRUE(m_.dir().Exists("in/NODELIST.123"));
  EXPECT_TRUE(m_.dir().Exists("in/nodediff.130"));
}

// The search line is written once for each entry, here two times. The first entry finds nothing,
// yet no line says so, because the second one does find files.
TEST_F(NodelistUpdateTest, EveryEntrySearchesEveryInboundOnce) {
  UseNodelistFile(NodelistBytes({{"NODELIST", "NODEDIFF"}, {"POINTS", "PNTDIFF"}}));
  ConfigRecord& config = m_.state.config.record;
  // Secure and normal inbound are one directory here, so POINTS.001 would be reported two times if
  // a repeated directory were searched again.
  config.Set(cfg::kSecInbound, config.Get(cfg::kInbound));  // the same directory twice
  config.Set(cfg::kAltInbound, Directory("alt"));
  m_.dir().Write("in/POINTS.001", "");
  m_.dir().Write("alt/PNTDIFF.A12", "");
  Update();
  EXPECT_EQ(Logged(), WithUpdaterRun({"+ Searching for nodelist/nodelist difference files",
                                      "+ Searching for nodelist/nodelist difference files",
                                      "* Nodelist found: 'POINTS.001'",
                                      "* Nodediff found: 'PNTDIFF.A12' (Alt)"},
                                     Updater()));
  EXPECT_EQ(Ran(), "/APPLY -Q\n");
}

// Each file comes close to a match: a base name one letter too long or too short, the name
// standing as the extension, and files in the Nodelist directory whose extension is not that of a
// list.
TEST_F(NodelistUpdateTest, NothingFoundRunsNothing) {
  m_.state.config.record.Set(cfg::kSecInbound, Directory("sec"));
  m_.dir().Write("sec/NODELISTS.ZIP", "");
  m_.dir().Write("sec/OLD.NODELIST", "");
  m_.dir().Write("in/NODELST.123", "");
  m_.dir().Write("nodelist/NODELIST.BLX", "");  // the index, not a list
  m_.dir().Write("nodelist/NODELIST.TXT", "");
  Update();
  EXPECT_EQ(Logged(), (std::vector<std::string>{
                          "+ Searching for nodelist/nodelist difference files",
                          "- No nodelist/nodelist difference files found",
                      }));
  EXPECT_EQ(Ran(), "");
}

// A failed start is logged and changes nothing on disk, so the file is still there to be found by
// a later search.
TEST_F(NodelistUpdateTest, MissingUpdaterLeavesTheFilesForTheNextScan) {
  SetUpdater(UpperAscii(m_.dir().Path("bin/nonl.bat")));
  m_.dir().Write("in/NODEDIFF.130", "diff");
  Update();
  std::vector<std::string> logged = Logged();
  ASSERT_EQ(logged.size(), 4u);
  // The message shows the directories as they are spelled on disk, though the configuration has
  // them in capitals. The last part exists nowhere and keeps its capitals.
  EXPECT_EQ(logged[2],
            "? Unable to execute '" + m_.dir().Path("bin/NONL.BAT") + "': File not found");
  EXPECT_EQ(logged[3], "  Waiting for new mail or files");
  EXPECT_TRUE(m_.dir().Exists("in/NODEDIFF.130"));
}

// A matching file lies in the inbound all the time, so an empty log can come only from the
// condition that the case sets up.
TEST_F(NodelistUpdateTest, HeldBackWithoutEvenTheSearchLine) {
  m_.dir().Write("in/NODELIST.123", "list");
  struct Case {
    const char* name;
    std::function<void()> arrange, undo;
  } cases[] = {
      {"node 2 in a mail session",
       [&] { m_.state.monitor.Node(2).state = NodeState::kMailSession; },
       [&] { m_.state.monitor.Node(2).state = NodeState::kWaiting; }},
      {"node 15 in a mail session",
       [&] { m_.state.monitor.Node(15).state = NodeState::kMailSession; },
       [&] { m_.state.monitor.Node(15).state = NodeState::kInactive; }},
      {"ZPNOLIST.MGR", [&] { m_.dir().Write("sem/ZPNOLIST.MGR", ""); },
       [&] { std::remove(m_.dir().Path("sem/ZPNOLIST.MGR").c_str()); }},
      {"no entries", [&] { UseNodelistFile(std::vector<uint8_t>(20, 0)); },
       [&] {
         UseNodelistFile(NodelistBytes({{"NODELIST", "NODEDIFF"}}));
       }},
  };
  // undo() puts the state back after each case, so that every case is tested with a single
  // condition and the last Update() with none.
  for (const Case& c : cases) {
    c.arrange();
    Update();
    EXPECT_EQ(Logged(), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(Ran(), "") << c.name;
    c.undo();
  }
  // The waiting file is picked up as soon as nothing holds the search back; the one line in "ran"
  // also shows that no case above started the updater.
  Update();  // and nothing of it stays behind
  EXPECT_EQ(Ran(), "/APPLY -Q\n");
}

// The names of the first entry lead out of the inbound and the second record is filled with FFh.
// Both entries still get their search line, but neither may match a file.
TEST_F(NodelistUpdateTest, HostileNamesFindNothingOutsideTheInbound) {
  std::vector<uint8_t> garbage(kNodelistEntrySize, 0xFF);
  // The resize keeps the 21 bytes of FFh and adds 19 of 'N'. With the first entry that makes 61
  // bytes, two whole records and a rest that is no third entry.
  garbage.resize(kNodelistEntrySize + 19, 'N');  // and a short tail
  UseNodelistFile(NodelistBytes({{"..\\ZP\\BL", "..\\MGR\\*"}}, garbage));
  ASSERT_EQ(m_.state.nodelists.size(), 2u);
  Update();
  EXPECT_EQ(Logged(), (std::vector<std::string>{
                          "+ Searching for nodelist/nodelist difference files",
                          "+ Searching for nodelist/nodelist difference files",
                          "- No nodelist/nodelist difference files found",
                      }));
  EXPECT_EQ(Ran(), "");
}

// Goes the whole way from a RECEIVED semaphore through the inbound processing to the updater,
// without calling the search directly.
TEST_F(NodelistUpdateTest, ReceivedSemaphoreEndsWithTheNodelistSearch) {
  ConnectInboundProcessing(m_.context);
  m_.dir().Write("in/NODEDIFF.130", "diff");
  m_.dir().Write("sem/RECEIVED.001", "");
  Poll(m_.context);
  EXPECT_EQ(Ran(), "/APPLY -Q\n");

  // With ZPNOLIST.MGR present the semaphore is still consumed, but "ran" keeps the one line of the
  // first poll.
  m_.dir().Write("sem/ZPNOLIST.MGR", "");
  m_.dir().Write("sem/RECEIVED.001", "");
  UpdateSuppressionFlags(m_.context);
  Poll(m_.context);
  EXPECT_EQ(Ran(), "/APPLY -Q\n");
  EXPECT_FALSE(m_.dir().Exists("sem/RECEIVED.001"));
}

#ifdef ZPM_ZPMNLC
// The day number sets one list apart from another; the systems are the same in each. The last line
// stands below Zone 2 and Host 300 and is therefore 2:300/1, the address looked up later.
std::string NodelistOfDay(int day) {
  return SealedNodelist(";A Friday -- Day number " + std::to_string(day),
                        "Zone,2,Zone_Two,Europe,Zone_Sysop,00-0-000,9600,CM\r\n"
                        "Host,300,Other_Host,Elsewhere,Other_Sysop,49-2-555,9600\r\n"
                        ",1,Lighthouse_BBS,Harbour_Town,Greta_Lind,49-2-556,33600,CM\r\n");
}

// Keeps the lines up to the start of the updater. The minimum matters because a plain resize to 3
// would fill a shorter log with empty lines.
std::vector<std::string> FirstThree(std::vector<std::string> lines) {
  lines.resize(std::min<size_t>(lines.size(), 3));
  return lines;
}

// A list the sysop copies into the Nodelist directory starts the updater as a
// delivered one does, and zpmnlc compiles it; once indexed it is no news, and an older
// one put beside it goes at the next run instead of being offered for ever.
TEST_F(NodelistUpdateTest, AListPutIntoTheNodelistDirectoryIsCompiledByTheNextRun) {
  // zpmnlc through a script of a short name: the build tree may lie deeper than the
  // 50 characters of the Program file field.
  WriteScript(m_.dir(), "bin/NL.BAT",
              "exec '" ZPM_ZPMNLC "' --nodelist '" + m_.dir().Path("nodelist") + "'\n");
  SetUpdater(UpperAscii(m_.dir().Path("bin/NL.BAT")));
  // The search that found a list in the Nodelist directory and started the updater.
  auto Executed = [&](const std::string& list) {
    return std::vector<std::string>{"+ Searching for nodelist/nodelist difference files",
                                    "* Nodelist found: '" + list + "' (Nodelist)",
                                    "  \xC0"
                                    "Executing: " +
                                        UpperAscii(m_.dir().Path("bin/NL.BAT"))};
  };
  m_.state.config.record.Set(cfg::kOutputVisible, 0);
  // Written in small letters: the search has to match without regard to case, and the log shows
  // the name in capitals.
  m_.dir().Write("nodelist/nodelist.352", NodelistOfDay(352));
  Update();
  EXPECT_EQ(FirstThree(Logged()), Executed("NODELIST.352"));
  // The index can be opened right after Update() only because that call returns when the updater
  // has ended.
  NodelistIndex index = OpenNodelistIndex(m_.dir().Path("nodelist"));
  EXPECT_TRUE(FindAddress(index, FidoAddress{2, 300, 1, 0}));
  CloseNodelistIndex(index);

  // nodelist.352 has not moved, but the index was compiled from it, so it no longer counts as
  // found.
  size_t before = Logged().size();
  Update();
  EXPECT_EQ(LoggedSince(before), (std::vector<std::string>{
                                     "+ Searching for nodelist/nodelist difference files",
                                     "- No nodelist/nodelist difference files found",
                                 }));

  // Day 345 is older than the indexed day 352. It still starts the updater, which deletes it and
  // keeps the newer list, so it cannot be found again.
  m_.dir().Write("nodelist/NODELIST.345", NodelistOfDay(345));
  before = Logged().size();
  Update();
  EXPECT_EQ(FirstThree(LoggedSince(before)), Executed("NODELIST.345"));
  EXPECT_FALSE(m_.dir().Exists("nodelist/NODELIST.345"));
  EXPECT_TRUE(m_.dir().Exists("nodelist/nodelist.352"));
}
#endif

}  // namespace
}  // namespace zpm::test
