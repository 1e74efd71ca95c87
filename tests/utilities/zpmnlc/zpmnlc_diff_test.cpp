// zpmnlc applying nodediffs: the new nodelist written as distributed and checked by
// its CRC; diffs that do not fit refused without touching the current index.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "foundation/nodelist/nodelist_index.h"
#include "platform/files/dos_file.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/child_program.h"
#include "tests/utilities/zpmnlc/nodelist_texts.h"

namespace zpm::test {
namespace {

// Each test starts from a compiled index: the constructor puts list 345 in the inbound directory
// and runs zpmnlc once. It then prepares list 352 in memory, for the tests to turn into diffs. Its
// check is an EXPECT because gtest's ASSERT macros return from the function, which a constructor
// does not allow.
class DiffTest : public testing::Test {
 protected:
  DiffTest() {
    dir.MakeDir("nl");
    dir.MakeDir("in");
    old_list = NodelistFile(345, SmallNodelistLines());
    dir.Write("in/NODELIST.345", old_list);
    EXPECT_EQ(Run().errorlevel, 0);
    new_lines = SmallNodelistLines();
    new_lines[5] = ",100,Renamed_BBS,Some_Town,A_Sysop,1-555-0100,9600,CM,XA";  // line 7
    new_lines.erase(new_lines.begin() + 7);  // Hold,102 (line 9) goes
    new_list = NodelistFile(352, new_lines);
  }
  NlcRun Run() { return RunNlc({"--nodelist", dir.Path("nl"), "--inbound", dir.Path("in")}); }
  // The diff from the old list to the new one.
  std::vector<std::string> Commands() const {
    return {"D1", "A1", FirstLine(new_list), "C5", "D1", "A1", new_lines[5], "C1", "D1", "C4"};
  }
  // Opens the index anew on each call, so it sees the files in place at that moment. The text
  // comes back with blanks for underscores: "Renamed_BBS" in the list is read as "Renamed BBS". An
  // address that is not found gives "(none)", which no test expects as a name.
  std::string Field1(const FidoAddress& address) {
    NodelistIndex index = OpenNodelistIndex(dir.Path("nl"));
    if (!FindAddress(index, address)) return "(none)";
    ReadEntryLine(index);
    return EntryField(index, 1);
  }
  TempDir dir;
  std::string old_list;
  std::vector<std::string> new_lines;
  std::string new_list;
};

TEST_F(DiffTest, ADiffMakesTheNewNodelistByteForByte) {
  dir.Write("in/NODEDIFF.352", NodediffFile(FirstLine(old_list), Commands()));
  NlcRun run = Run();
  ASSERT_EQ(run.errorlevel, 0) << run.output;
  EXPECT_EQ(dir.Read("nl/NODELIST.352"), new_list);
  // A diff that was applied replaces the old list and is itself taken out of the inbound
  // directory.
  EXPECT_FALSE(dir.Exists("nl/NODELIST.345"));
  EXPECT_TRUE(dir.List("in").empty());
  EXPECT_EQ(Field1({2, 200, 100, 0}), "Renamed BBS");
  EXPECT_EQ(Field1({2, 200, 102, 0}), "(none)");
  EXPECT_EQ(Field1({2, 300, 1, 0}), "First Of 300");
}

TEST_F(DiffTest, ANewListOfTheSameDayChangesTogetherWithItsIndex) {
  // The new list keeps the day number, so it takes the name of the list in place.
  std::string same_day = NodelistFile(345, new_lines);
  std::vector<std::string> commands = Commands();
  // Element 2 is the text that A1 adds, the new header. It has to be the header of the day 345
  // list, since its CRC covers the list that results. The diff file is still named for day 352,
  // yet the result lands in NODELIST.345: the name comes from the new list, not from the diff.
  commands[2] = FirstLine(same_day);
  dir.Write("in/NODEDIFF.352", NodediffFile(FirstLine(old_list), commands));
  // A lookup that is opening its files holds the index: zpmnlc writes everything new,
  // then waits, with every file in place still the old one.
  DosFile opening = DosFile::Open(dir.Path("nl/NODELIST.BLX"), Access::kRead, Share::kDenyWrite);
  ASSERT_TRUE(opening.is_open());
  pid_t child = StartChild(UtilityPath("zpmnlc"),
                           {"--nodelist", dir.Path("nl"), "--inbound", dir.Path("in")}, "/");
  // The staged index appears under a temporary name with a changing suffix, so the prefix is what
  // can be looked for.
  auto staged = [&] {
    for (const std::string& name : dir.List("nl")) {
      if (name.starts_with("NODELIST.BLX.tmp-")) return true;
    }
    return false;
  };
  // Waits for the staged file, with a bound of 5000 sleeps of 1 ms so that a child which stages
  // nothing cannot hang the test. The further 30 ms give the child time to go wrong, that is, to
  // replace a file while the index is still held.
  for (int i = 0; i < 5000 && !staged(); ++i) usleep(1000);
  usleep(30000);
  EXPECT_EQ(dir.Read("nl/NODELIST.345"), old_list);
  EXPECT_EQ(Field1({2, 200, 100, 0}), "Some BBS");
  // The handle must be closed before WaitChild, or the test would wait for a child that is itself
  // waiting for the test.
  opening.Close();
  EXPECT_EQ(WaitChild(child), 0);
  EXPECT_EQ(dir.Read("nl/NODELIST.345"), same_day);
  EXPECT_EQ(Field1({2, 200, 100, 0}), "Renamed BBS");
  EXPECT_EQ(Field1({2, 300, 1, 0}), "First Of 300");
  // The exact listing also shows that no staged file stays behind and that no NODELIST.352 was
  // made.
  EXPECT_EQ(dir.List("nl"), (std::vector<std::string>{"NODELIST.345", "NODELIST.BLX",
                                                      "USERLIST.BLX", "ZPMNLC.LCK"}));
  EXPECT_TRUE(dir.List("in").empty());
}

TEST_F(DiffTest, TwoDiffsApplyInTurnAndAnArchivedOneIsUnpacked) {
  dir.Write("in/NODEDIFF.Z52",
            ZipOf("NODEDIFF.352", NodediffFile(FirstLine(old_list), Commands())));
  std::vector<std::string> third = new_lines;
  // Added after the last line, the entry belongs to the net that is open there, hence its address
  // 2:300/2 below.
  third.push_back(",2,Newcomer,Elsewhere,New_Sysop,1,9600");
  std::string third_list = NodelistFile(359, third);
  // This diff starts from the header of list 352, which does not exist until the archived diff has
  // been applied, so one run must take them in order. After the header swap it copies all the
  // remaining lines, 5+1+1+4 = 11 of them, and adds the newcomer.
  dir.Write("in/NODEDIFF.359",
            NodediffFile(FirstLine(new_list),
                         {"D1", "A1", FirstLine(third_list), "C" + std::to_string(new_lines.size()),
                          "A1", third.back()}));
  NlcRun run = Run();
  ASSERT_EQ(run.errorlevel, 0) << run.output;
  EXPECT_EQ(dir.Read("nl/NODELIST.359"), third_list);
  EXPECT_EQ(Field1({2, 300, 2, 0}), "Newcomer");
  EXPECT_EQ(Field1({2, 200, 100, 0}), "Renamed BBS");
  EXPECT_TRUE(dir.List("in").empty());
}

// A refused diff never touches the list or its index. One made for the current list
// that fails (its CRC, its commands) can never fit: it is set aside, reported once.
// One for another list may fit once the diffs before it come: it stays.
TEST_F(DiffTest, ARefusedDiffLeavesTheListAndIsSetAsideWhenItCanNeverFit) {
  std::vector<std::string> wrong_crc = Commands();
  wrong_crc[2] = NodelistHeader(352) + " : 00001";
  std::vector<std::string> too_long = Commands();
  // The commands before the last one have used 9 old lines, which leaves 4; C40 runs past the end.
  too_long.back() = "C40";
  std::vector<std::string> no_command = Commands();
  no_command[3] = "Copy 5";
  struct Case {
    std::string diff;
    const char* message;
    bool set_aside;
  };
  const Case cases[] = {
      {NodediffFile(FirstLine(old_list), wrong_crc), "the new nodelist fails its CRC check", true},
      {NodediffFile(NodelistHeader(338) + " : 12345", Commands()),
       "it is for the nodelist of day 338, not for the current one of day 345 (the first lines "
       "differ)",
       false},
      {NodediffFile(FirstLine(old_list), too_long),
       "it asks for more lines than the old nodelist has", true},
      {NodediffFile(FirstLine(old_list), no_command), "line 5 is no nodediff command", true},
  };
  // Taken once before the loop: each refused diff must leave these very bytes, not merely an index
  // that gives the same answers.
  std::vector<uint8_t> index = dir.ReadBytes("nl/NODELIST.BLX");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dir.Write("in/NODEDIFF.352", c.diff);
    NlcRun run = Run();
    EXPECT_EQ(run.errorlevel, 1);
    EXPECT_NE(run.output.find("refused: " + std::string(c.message)), std::string::npos)
        << run.output;
    EXPECT_EQ(dir.ReadBytes("nl/NODELIST.BLX"), index);
    EXPECT_EQ(dir.Read("nl/NODELIST.345"), old_list);
    EXPECT_EQ(dir.List("nl"), (std::vector<std::string>{"NODELIST.345", "NODELIST.BLX",
                                                        "USERLIST.BLX", "ZPMNLC.LCK"}));
    EXPECT_EQ(Field1({2, 200, 100, 0}), "Some BBS");
    // The second run tells the two kinds apart: a diff set aside is passed over in silence with
    // errorlevel 0, while a waiting one is tried and refused again with errorlevel 1.
    run = Run();
    if (c.set_aside) {
      EXPECT_EQ(dir.List("in"), std::vector<std::string>{"NODEDIFF.352.bad"});
      EXPECT_EQ(dir.Read("in/NODEDIFF.352.bad"), c.diff);
      EXPECT_EQ(run.errorlevel, 0) << run.output;  // not tried again
      EXPECT_EQ(run.output.find("NODEDIFF"), std::string::npos) << run.output;
    } else {
      EXPECT_EQ(dir.List("in"), std::vector<std::string>{"NODEDIFF.352"});  // it waits
      EXPECT_EQ(run.errorlevel, 1) << run.output;
    }
    // The cases share one file name and check the whole inbound listing, so each has to start with
    // the directory empty.
    for (const std::string& name : dir.List("in")) std::remove(dir.Path("in/" + name).c_str());
  }
}

TEST_F(DiffTest, AnArchiveThatCannotBeUnpackedIsSetAsideOnce) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // The length of 16 is given because a plain conversion would stop at the first zero byte: two
  // leading bytes, twelve of the name, the written zero and the literal's own terminator. The
  // second case has a ZIP signature with nothing usable behind it, so it fails in unpacking and
  // not by its type.
  const Case cases[] = {
      {"NODEDIFF.A52", std::string("\x1a\x08NODEDIFF.352\0", 16) + std::string(40, 'x'),
       "ARC archives cannot be unpacked here"},
      {"NODEDIFF.Z52", "PK\x03\x04" + std::string(60, '\xff'), "Unable to unpack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write(std::string("in/") + c.name, c.bytes);
    NlcRun run = Run();
    EXPECT_EQ(run.errorlevel, 1);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(dir.List("in"), std::vector<std::string>{std::string(c.name) + ".bad"});
    EXPECT_NE(run.output.find("aside as"), std::string::npos) << run.output;
    EXPECT_EQ(Field1({2, 200, 100, 0}), "Some BBS");
    EXPECT_EQ(dir.List("nl"), (std::vector<std::string>{"NODELIST.345", "NODELIST.BLX",
                                                        "USERLIST.BLX", "ZPMNLC.LCK"}));
    // Not tried again: the next run finds nothing to say about it.
    run = Run();
    EXPECT_EQ(run.errorlevel, 0) << run.output;
    EXPECT_EQ(run.output.find(c.name), std::string::npos) << run.output;
    std::remove(dir.Path(std::string("in/") + c.name + ".bad").c_str());
  }
}

TEST_F(DiffTest, AnOldDiffIsRemovedAsAlreadyApplied) {
  // Day 338 lies before the current 345. The diff does not fit the list in place, but unlike the
  // waiting diff above it is removed and the run ends with errorlevel 0.
  dir.Write("in/NODEDIFF.338", NodediffFile(NodelistHeader(331), {"C1"}));
  NlcRun run = Run();
  EXPECT_EQ(run.errorlevel, 0) << run.output;
  EXPECT_NE(run.output.find("not needed"), std::string::npos) << run.output;
  EXPECT_TRUE(dir.List("in").empty());
}

}  // namespace
}  // namespace zpm::test
