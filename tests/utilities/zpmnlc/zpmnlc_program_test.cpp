// The zpmnlc program: its command line, SETUP.MGR when no directory is given, and a
// run killed half-way leaving the previous index readable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/config/config_writer.h"
#include "foundation/config/new_configuration.h"
#include "foundation/nodelist/nodelist_index.h"
#include "platform/files/dos_path.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/child_program.h"
#include "tests/utilities/zpmnlc/nodelist_texts.h"

namespace zpm::test {
namespace {

TEST(ZpmnlcCommandLine, HelpVersionAndBadArguments) {
  struct Case {
    std::vector<std::string> arguments;
    int errorlevel;
    const char* output;
  };
  const Case cases[] = {
      {{"-h"}, 0, "Usage: zpmnlc [--nodelist DIR] [--inbound DIR]... [FILE]..."},
      {{"--help"}, 0, "Errorlevel 0: the index is current"},
      {{"--version"}, 0, "zpmnlc 1.00.SW\n"},
      {{"--nodelist"}, 2, "zpmnlc: --nodelist needs a directory"},
      {{"--inbound", "a", "--frobnicate"}, 2, "zpmnlc: unknown option '--frobnicate'"},
      {{"--nodelist", "a", "--nodelist", "b"}, 2, "--nodelist is given twice"},
      {{"--nodelist", "/nonexistent/nl"},
       1,
       "The nodelist directory '/nonexistent/nl' does not exist"},
      // A directory no one may write in is no other run's lock.
      {{"--nodelist", "/sys"}, 1, "Unable to create '/sys/ZPMNLC.LCK': "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    ChildResult run = RunChild(UtilityPath("zpmnlc"), c.arguments, "/");
    EXPECT_EQ(run.exit_code, c.errorlevel);
    EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
  }
}

TEST(ZpmnlcCommandLine, WithoutDirectoriesSetupMgrNamesThem) {
  TempDir dir;
  for (const char* sub : {"mgr", "nl", "in", "sec"}) dir.MakeDir(sub);
  ConfigRecord record = NewConfiguration(UpperAscii(dir.Path("mgr/")));
  // The entry mixes an environment variable, backslashes and upper case, while the directory on
  // disk is the lower-case nl. The run must expand the variable and find the directory whatever
  // its case.
  record.Set(cfg::kNodelist, "$[NLC_TEST_ROOT]\\NL\\");
  record.Set(cfg::kInbound, UpperAscii(dir.Path("in/")));
  record.Set(cfg::kSecInbound, UpperAscii(dir.Path("sec/")));
  ASSERT_TRUE(WriteConfiguration(dir.Path("mgr/SETUP.MGR"), record).ok);
  // The list lies only in the secure inbound, so the address found below proves that this
  // directory is searched as well as the plain one.
  dir.Write("sec/NODELIST.352", NodelistFile(352, SmallNodelistLines()));
  ScopedEnv root("NLC_TEST_ROOT", dir.path());
  {
    // The inner block limits this setting to the first run. The second run points ZPMGR at a
    // directory that does not exist and must fail with a message naming SETUP.MGR.
    ScopedEnv home("ZPMGR", dir.Path("mgr"));
    NlcRun run = RunNlc({});
    ASSERT_EQ(run.errorlevel, 0) << run.output;
    NodelistIndex index = OpenNodelistIndex(dir.Path("nl"));
    EXPECT_TRUE(FindAddress(index, 2, 200, 100, 0));
  }
  ScopedEnv home("ZPMGR", dir.Path("missing"));
  NlcRun run = RunNlc({});
  EXPECT_EQ(run.errorlevel, 1);
  EXPECT_NE(run.output.find("SETUP.MGR"), std::string::npos) << run.output;
}

// An installed zpmnlc (here a copy in a "bin" directory that holds a SETUP.MGR of its
// own) run without ZPMGR works on the SETUP.MGR of the directory it is run in.
TEST(ZpmnlcCommandLine, WithoutZpmgrTheHomeIsTheCurrentDirectoryNotTheProgramsOwn) {
  TempDir dir;
  for (const char* sub : {"bin/nl", "home/nl"}) dir.MakeDir(sub);
  std::filesystem::copy_file(UtilityPath("zpmnlc"), dir.Path("bin/zpmnlc"));
  for (const char* home : {"bin", "home"}) {
    ConfigRecord record = NewConfiguration("");
    record.Set(cfg::kNodelist, dir.Path(std::string(home) + "/nl/"));
    record.Set(cfg::kInbound, dir.Path(std::string(home) + "/nl/"));
    ASSERT_TRUE(WriteConfiguration(dir.Path(std::string(home) + "/SETUP.MGR"), record).ok);
    dir.Write(std::string(home) + "/nl/NODELIST.352", NodelistFile(352, SmallNodelistLines()));
  }
  ScopedEnv no_home("ZPMGR", "");
  ChildResult run = RunChild(dir.Path("bin/zpmnlc"), {}, dir.Path("home"));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  NodelistIndex index = OpenNodelistIndex(dir.Path("home/nl"));
  EXPECT_TRUE(FindAddress(index, 2, 200, 100, 0));
  EXPECT_EQ(dir.List("bin/nl"), std::vector<std::string>{"NODELIST.352"});
}

TEST(ZpmnlcCommandLine, AFileNamedOnTheCommandLineIsUsedAndKept) {
  TempDir dir;
  dir.MakeDir("nl");
  // The name carries no day number, so the 352 in the stored name NODELIST.352 has to come from
  // the list's header.
  dir.Write("my.list", NodelistFile(352, SmallNodelistLines()));
  // Older and newer lists in the nodelist directory: the older one goes, the newer
  // one (and a private list without a day) stay.
  dir.Write("nl/NODELIST.345", NodelistFile(345, SmallNodelistLines()));
  // The content is no nodelist at all, which is enough because this file only has to survive the
  // run by its number.
  dir.Write("nl/NODELIST.359", "newer");
  NlcRun run = RunNlc({"--nodelist", dir.Path("nl"), dir.Path("my.list")});
  ASSERT_EQ(run.errorlevel, 0) << run.output;
  EXPECT_TRUE(dir.Exists("my.list"));
  EXPECT_TRUE(dir.Exists("nl/NODELIST.352"));
  EXPECT_FALSE(dir.Exists("nl/NODELIST.345"));
  EXPECT_TRUE(dir.Exists("nl/NODELIST.359"));
  run = RunNlc({"--nodelist", dir.Path("nl"), dir.Path("missing.list")});
  EXPECT_EQ(run.errorlevel, 1);
  EXPECT_NE(run.output.find("File not found"), std::string::npos) << run.output;
}

// Returns the number of entries and sets some_bbs to the name at 2:200/100. If that address is
// missing, some_bbs stays as the caller passed it, so an empty string makes the caller's
// comparison fail.
size_t Entries(const std::string& directory, std::string* some_bbs) {
  NodelistIndex index = OpenNodelistIndex(directory);
  if (FindAddress(index, 2, 200, 100, 0)) {
    ReadEntryLine(index);
    *some_bbs = EntryField(index, 1);
  }
  CloseNodelistIndex(index);
  // Opened again so that the count starts at the first entry and not where the search left the
  // index.
  index = OpenNodelistIndex(directory);
  size_t count = 0;
  while (NextEntry(index)) ++count;
  return count;
}

// The index of a small nodelist, compiled by a run that ended as it should.
class ZpmnlcInterrupted : public testing::Test {
 protected:
  ZpmnlcInterrupted() {
    dir.MakeDir("nl");
    dir.MakeDir("in");
    dir.Write("in/NODELIST.345", NodelistFile(345, SmallNodelistLines()));
    EXPECT_EQ(RunNlc(arguments).errorlevel, 0);
  }
  TempDir dir;
  std::vector<std::string> arguments = {"--nodelist", dir.Path("nl"), "--inbound", dir.Path("in")};
};

TEST_F(ZpmnlcInterrupted, AKilledRunLeavesTheOldIndexWhole) {
  std::vector<std::string> big = GeneratedNodelistLines(150000);
  size_t big_entries = 150000 + 150000 / 500 + 10;
  int day = 346;
  for (int delay_ms : {1, 5, 15, 30, 60, 100, 150}) {
    SCOPED_TRACE(delay_ms);
    // A newer list each time, so that a run that finished before the kill does not
    // leave the next one with nothing to do.
    dir.Write("in/NODELIST." + std::to_string(day), NodelistFile(day, big));
    ++day;
    pid_t child = StartChild(UtilityPath("zpmnlc"), arguments, "/");
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    kill(child, SIGKILL);
    WaitChild(child);
    std::string some_bbs;
    size_t count = Entries(dir.Path("nl"), &some_bbs);
    EXPECT_EQ(some_bbs, "Some BBS");
    EXPECT_TRUE(count == 10 || count == big_entries) << count;
  }
  ASSERT_EQ(RunNlc(arguments).errorlevel, 0);
  std::string some_bbs;
  EXPECT_EQ(Entries(dir.Path("nl"), &some_bbs), big_entries);
  EXPECT_EQ(dir.List("nl"),
            (std::vector<std::string>{"NODELIST." + std::to_string(day - 1), "NODELIST.BLX",
                                      "USERLIST.BLX", "ZPMNLC.LCK"}));
}

TEST_F(ZpmnlcInterrupted, ARunStoppedWhilePuttingItsIndexInPlaceIsFollowedByACompile) {
  EXPECT_NE(RunNlc(arguments).output.find("Nodelist index is current"), std::string::npos);
  // A staged index left behind: the files in place may not belong together.
  dir.Write("nl/NODELIST.BLX.tmp-99999", "staged");
  NlcRun run = RunNlc(arguments);
  EXPECT_EQ(run.errorlevel, 0) << run.output;
  EXPECT_NE(run.output.find("Nodelist index written"), std::string::npos) << run.output;
  EXPECT_EQ(dir.List("nl"), (std::vector<std::string>{"NODELIST.345", "NODELIST.BLX",
                                                      "USERLIST.BLX", "ZPMNLC.LCK"}));
}

}  // namespace
}  // namespace zpm::test
