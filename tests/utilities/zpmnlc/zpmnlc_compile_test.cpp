// zpmnlc compiling a delivered nodelist and pointlist, read back through the lookup
// the task manager uses.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/nodelist/nodelist_format.h"
#include "foundation/nodelist/nodelist_index.h"
#include "tests/foundation/nodelist/nodelist_test_files.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/zpmnlc/nodelist_texts.h"

namespace zpm::test {
namespace {

// A node line of exactly length characters (without its line end).
std::string LineOf(size_t length, const std::string& start) {
  // The filler F's land in the flags field, so the line stays well formed at any length. The
  // length must not be below that of the fixed part, or the subtraction wraps; for ",8," that part
  // is 26 characters, and 1023 adds 997 F's.
  std::string line = start + "Long," + "Town,Sysop,1,9600,";
  return line + std::string(length - line.size(), 'F');
}

// Gives each test an empty nodelist directory "nl" and an empty inbound "in". A test drops
// deliveries into "in", calls Compile, and then looks at the outcome through FieldOf and Walk,
// which open the index anew each time and so see what the latest run left.
class CompileTest : public testing::Test {
 protected:
  CompileTest() {
    dir.MakeDir("nl");
    dir.MakeDir("in");
  }
  NlcRun Compile(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--nodelist", dir.Path("nl"), "--inbound",
                                          dir.Path("in")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunNlc(arguments);
  }
  // Field n of the entry at address; "(none)" when the address is not listed.
  std::string FieldOf(const FidoAddress& address, int n) {
    NodelistIndex index = OpenNodelistIndex(dir.Path("nl"));
    if (!FindAddress(index, address)) return "(none)";
    // FindAddress only positions the index; the line has to be read before its fields can be
    // taken. Fields count from the node number as 0, so 1 is the system name, 2 the place, 3 the
    // sysop and 6 the first flag.
    ReadEntryLine(index);
    return EntryField(index, n);
  }
  // Collects the addresses in index order from the first entry on. The limit of 1000 ends the walk
  // should damaged links lead in a circle, so the test fails rather than hangs.
  std::vector<FidoAddress> Walk() {
    std::vector<FidoAddress> walked;
    NodelistIndex index = OpenNodelistIndex(dir.Path("nl"));
    while (NextEntry(index) && walked.size() < 1000) walked.push_back(CurrentAddress(index));
    return walked;
  }
  TempDir dir;
};

TEST_F(CompileTest, EveryEntryIsFoundWithItsFieldsAndWalkedInAddressOrder) {
  std::string nodelist = NodelistFile(352, SmallNodelistLines());
  dir.Write("in/NODELIST.352", nodelist);
  // The Boss line supplies the node for the lines below it, so they become 2:200/100.1 and
  // 2:200/100.2, whether the keyword is empty or Point. The first line carries no CRC, and the
  // pointlist is compiled all the same.
  dir.Write("in/POINTLST.352",
            ";A pointlist\r\nBoss,2:200/100\r\n,1,Point_One,Town,Point_Sysop,-Unpublished-,9600\r\n"
            "Point,2,Point_Two,Town,Second_Point,-Unpublished-,9600\r\n\x1a");
  NlcRun run = Compile();
  ASSERT_EQ(run.errorlevel, 0) << run.output;

  EXPECT_EQ(FieldOf({2, 200, 100, 0}, 1), "Some BBS");
  EXPECT_EQ(FieldOf({2, 200, 100, 0}, 2), "Some Town");
  EXPECT_EQ(FieldOf({2, 200, 100, 0}, 3), "A Sysop");
  EXPECT_EQ(FieldOf({2, 200, 100, 0}, 6), "CM");
  EXPECT_EQ(FieldOf({2, 200, 101, 0}, 1), "Private BBS");
  EXPECT_EQ(FieldOf({2, 200, 102, 0}, 1), "Held BBS");
  EXPECT_EQ(FieldOf({2, 200, 103, 0}, 1), "Down BBS");
  EXPECT_EQ(FieldOf({2, 200, 100, 1}, 1), "Point One");
  EXPECT_EQ(FieldOf({2, 200, 100, 2}, 3), "Second Point");
  EXPECT_EQ(FieldOf({2, 300, 1, 0}, 1), "First Of 300");
  EXPECT_EQ(FieldOf({2, 200, 104, 0}, 1), "(none)");
  // Ten nodes and two points, sorted by number. The zone and region entries take their own number
  // as net and 0 as node, the hub is an ordinary node number in net 200, and points follow
  // directly after their boss.
  std::vector<FidoAddress> expected = {{2, 2, 0, 0},     {2, 20, 0, 0},    {2, 200, 0, 0},
                                       {2, 200, 10, 0},  {2, 200, 100, 0}, {2, 200, 100, 1},
                                       {2, 200, 100, 2}, {2, 200, 101, 0}, {2, 200, 102, 0},
                                       {2, 200, 103, 0}, {2, 300, 0, 0},   {2, 300, 1, 0}};
  EXPECT_EQ(Walk(), expected);

  // The nodelist stays byte for byte as delivered; the inbound is emptied.
  EXPECT_EQ(dir.Read("nl/NODELIST.352"), nodelist);
  EXPECT_TRUE(dir.List("in").empty());
  EXPECT_NE(run.output.find("10 entries, 2 points"), std::string::npos) << run.output;
  IndexBytes header(dir, "nl/NODELIST.BLX");
  EXPECT_EQ(header.record().Str(kHeaderExtensionOffset, kExtensionLength), "352");

  // Nothing new: the index is current and nothing is written.
  std::vector<uint8_t> index = dir.ReadBytes("nl/NODELIST.BLX");
  run = Compile();
  EXPECT_EQ(run.errorlevel, 0) << run.output;
  EXPECT_NE(run.output.find("Nodelist index is current"), std::string::npos) << run.output;
  EXPECT_EQ(dir.ReadBytes("nl/NODELIST.BLX"), index);
}

TEST_F(CompileTest, UserlistKeysAreSysopNamesPointingAtTheEntryText) {
  std::vector<std::string> lines = SmallNodelistLines();
  lines.push_back(",2,Long_Name_BBS,Elsewhere,Maximilian_Alexander_von_Humboldt,1-2,9600");
  dir.Write("in/NODELIST.352", NodelistFile(352, lines));
  ASSERT_EQ(Compile().errorlevel, 0);

  IndexBytes names(dir, "nl/USERLIST.BLX", kNameKeyLength);
  ASSERT_EQ(names.page_size(), IndexPageSize(kNameKeyLength));
  TreeShape shape = ShapeOf(names, kMaxIndexItems);
  EXPECT_TRUE(shape.sound);
  // "A_Sysop" runs two nodes: one key, the first one's.
  EXPECT_EQ(std::count(shape.keys.begin(), shape.keys.end(), "A SYSOP"), 1);
  // The 33-character name is upper-cased, its underscores become spaces, and the key keeps only
  // the first 24 characters.
  EXPECT_NE(std::find(shape.keys.begin(), shape.keys.end(), "MAXIMILIAN ALEXANDER VON"),
            shape.keys.end());
  EXPECT_TRUE(std::is_sorted(shape.keys.begin(), shape.keys.end()));
  // Eleven entries, with A_Sysop counted once.
  EXPECT_EQ(shape.keys.size(), 10u);

  // The key's data reference is the one of the entry with that sysop.
  uint32_t reference = 0;
  // Searches the pages from the root without relying on key order. Item 0 has no key and stands
  // only for the leftmost child; items 1 to Count have a key, a reference and the child after
  // them. A child of 0 means there is none.
  std::vector<uint32_t> pages = {names.root()};
  while (!pages.empty() && reference == 0) {
    IndexPageView page = names.Page(pages.back());
    pages.pop_back();
    for (size_t item = 0; item <= page.Count(); ++item) {
      if (item > 0 && page.Key(item) == "A SYSOP") reference = page.Reference(item);
      if (page.ChildAfter(item) != 0) pages.push_back(page.ChildAfter(item));
    }
  }
  NodelistIndex index = OpenNodelistIndex(dir.Path("nl"));
  // 2:200/100 comes before 2:300/1, the other node of A_Sysop, so its reference is the one kept.
  ASSERT_TRUE(FindAddress(index, 2, 200, 100, 0));
  EXPECT_EQ(reference, index.data_reference);
}

TEST_F(CompileTest, HostileLinesAreReportedAndTheRestIsIndexed) {
  std::vector<std::string> lines = {
      "Zone,2,Zone_Two,Europe,Zone_Sysop,00-0-000,9600",
      "Host,200,Net_Host,Town,Host_Sysop,49-1-555,9600",
      ",1,Good_One,Town,Sysop,1-1,9600",
      "," + std::string(5000, 'x'),
      ",2,Missing",
      ",3,\x01\x02\xff\xfe,\x80,\x90,1,9600",
      std::string("\0\0\0,4,Zero,Town,Sysop,1,9600", 29),
      "Bogus,5,Bad_Keyword,Town,Sysop,1,9600",
      ",70000,Too_Big,Town,Sysop,1,9600",
      "Host,99999,Wrapping_Host,Town,Sysop,1,9600",
      ",6,Below_Refused_Host,Town,Sysop,1,9600",
      "Host,201,Good_Host,Town,Sysop,1,9600",
      ",7,Good_Again,Town,Sysop,1,9600",
      // 1024 characters before the line end are allowed, 1025 are not.
      LineOf(1023, ",8,"),
      LineOf(1024, ",9,"),
      LineOf(1025, ",10,"),
  };
  dir.Write("in/NODELIST.352", NodelistFile(352, lines));
  NlcRun run = Compile();
  // Refused lines cost only themselves: the run still counts as a success.
  ASSERT_EQ(run.errorlevel, 0) << run.output;
  for (const char* message :
       {"line 5: longer than 1024 characters", "line 6: fewer than 7 fields",
        "line 8: unknown keyword, not indexed", "line 9: unknown keyword, not indexed",
        "line 10: its number is not 0..65535", "line 11: its number is not 0..65535",
        "line 12: below a refused Host line, not indexed",
        "line 17: longer than 1024 characters"}) {
    EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;
  }
  // A warning names the file and the line, and quotes nothing of the line.
  for (const char* quoted : {"Bogus", "70000", "99999", "xxxx"}) {
    EXPECT_EQ(run.output.find(quoted), std::string::npos) << quoted << "\n" << run.output;
  }
  EXPECT_EQ(run.output.find("line 15"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("line 16"), std::string::npos) << run.output;
  EXPECT_EQ(FieldOf({2, 201, 8, 0}, 3), "Sysop");
  EXPECT_EQ(FieldOf({2, 201, 9, 0}, 3), "Sysop");
  // The line of 1025 characters is dropped whole, not cut to the limit and indexed.
  EXPECT_EQ(FieldOf({2, 201, 10, 0}, 1), "(none)");
  EXPECT_EQ(FieldOf({2, 200, 1, 0}, 1), "Good One");
  EXPECT_EQ(FieldOf({2, 201, 7, 0}, 1), "Good Again");
  // Binary bytes are kept as they are; the node below the refused host is nowhere.
  EXPECT_EQ(FieldOf({2, 200, 3, 0}, 1), "\x01\x02\xff\xfe");
  // Node 6 must not fall back to net 200, the last good host before the refused one. Nodes are
  // taken up again only at Host 201.
  EXPECT_EQ(FieldOf({2, 200, 6, 0}, 1), "(none)");
  EXPECT_EQ(FieldOf({2, 34463, 6, 0}, 1), "(none)");  // 99999 wrapped to 16 bits
}

TEST_F(CompileTest, ARepeatedAddressIsIndexedOnce) {
  std::vector<std::string> lines = SmallNodelistLines();
  lines.push_back("Host,200,Net_Host_Again,Town,Host_Sysop,49-1-555,9600");
  lines.push_back(",100,Second_Some_BBS,Town,Someone,1,9600");
  dir.Write("in/NODELIST.352", NodelistFile(352, lines));
  NlcRun run = Compile();
  ASSERT_EQ(run.errorlevel, 0) << run.output;
  EXPECT_NE(run.output.find("2:200/100 is listed twice: line 7 is indexed, line 15 is not"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(FieldOf({2, 200, 100, 0}, 1), "Some BBS");
  // The same ten addresses as in the small list alone; neither repeat adds one.
  EXPECT_EQ(Walk().size(), 10u);
  // The dropped entry's sysop goes with it: no name points at an entry not indexed.
  NodelistIndex index = OpenNodelistIndex(dir.Path("nl"));
  // SeekName succeeds for an absent name as well and stops at another key, so its result alone
  // does not mean the name was found. The key has to be compared.
  ASSERT_TRUE(SeekName(index, "SOMEONE"));
  EXPECT_NE(index.key, "SOMEONE");
}

TEST_F(CompileTest, ANodelistThatCannotBeIndexedLeavesTheOldIndex) {
  dir.Write("in/NODELIST.345", NodelistFile(345, SmallNodelistLines()));
  ASSERT_EQ(Compile().errorlevel, 0);
  std::vector<uint8_t> index = dir.ReadBytes("nl/NODELIST.BLX");

  std::string damaged = NodelistFile(352, SmallNodelistLines());
  // Changes a byte after the CRC was put into the header, so the two no longer agree.
  damaged[damaged.find("Some_BBS")] = 'X';
  // One comment line of 17 MiB with a matching CRC, so that size is the reason for refusal and not
  // damage.
  std::string big = NodelistFile(352, {std::string(17 << 20, ';')});
  struct Case {
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {damaged, "fails its CRC check"},
      {big, "the index reaches only the first 16 MB"},
      {NodelistFile(352, {";S only comments"}), "holds no nodelist entries"},
  };
  // Each case starts from the index of day 345 and must leave it byte for byte, with no copy of
  // day 352 beside it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dir.Write("in/NODELIST.352", c.file);
    NlcRun run = Compile();
    EXPECT_EQ(run.errorlevel, 1);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(dir.ReadBytes("nl/NODELIST.BLX"), index);
    EXPECT_EQ(dir.List("nl"), (std::vector<std::string>{"NODELIST.345", "NODELIST.BLX",
                                                        "USERLIST.BLX", "ZPMNLC.LCK"}));
    EXPECT_EQ(FieldOf({2, 200, 100, 0}, 1), "Some BBS");
    // Set aside, so that the next run does not try it again.
    EXPECT_EQ(dir.List("in"), std::vector<std::string>{"NODELIST.352.bad"});
    // Clears the inbound for the next case, which expects to find exactly one file there.
    std::remove(dir.Path("in/NODELIST.352.bad").c_str());
  }
}

TEST_F(CompileTest, TheNewestNodelistWinsAndOldOnesAreRemoved) {
  dir.Write("in/NODELIST.345", NodelistFile(345, SmallNodelistLines()));
  ASSERT_EQ(Compile().errorlevel, 0);
  std::vector<std::string> lines = SmallNodelistLines();
  // Index 5 is node 100, the entry looked up below.
  lines[5] = ",100,Renamed_BBS,Some_Town,A_Sysop,1-555-0100,9600";
  dir.Write("in/NODELIST.352", NodelistFile(352, lines));
  dir.Write("in/NODELIST.338", NodelistFile(338, SmallNodelistLines()));
  // The archive's extension has room for only the last two digits of the day; the member inside
  // carries the full 359.
  dir.Write("in/NODELIST.Z59", ZipOf("NODELIST.359", NodelistFile(359, lines)));
  // Day 3 of the next year is newer than day 359.
  dir.Write("in/NODELIST.003", NodelistFile(3, lines));
  NlcRun run = Compile();
  ASSERT_EQ(run.errorlevel, 0) << run.output;
  // Days 352, 359 and 3 all hold the new name, so this rules out only 338 and 345. The directory
  // listing below is what shows that day 3 won.
  EXPECT_EQ(FieldOf({2, 200, 100, 0}, 1), "Renamed BBS");
  EXPECT_EQ(dir.List("nl"), (std::vector<std::string>{"NODELIST.003", "NODELIST.BLX",
                                                      "USERLIST.BLX", "ZPMNLC.LCK"}));
  // The lists that lost are deleted from the inbound too, not only the one that was compiled.
  EXPECT_TRUE(dir.List("in").empty());
}

}  // namespace
}  // namespace zpm::test
