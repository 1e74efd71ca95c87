// The bytes zpmnlc writes for a large nodelist and its pointlist, held against
// checksums of a compile known good: the task manager and the mailer read these files
// byte by byte, so a faster compile must not move a single one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/checksum.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/zpmnlc/nodelist_texts.h"

namespace zpm::test {
namespace {

// Enough entries for a four-level address tree, with what makes the keys hard: sysop
// names in mixed case, blanks and underscores, names cut at 24 characters that become
// equal, repeated addresses and names, refused lines, and points from both lists.
std::vector<std::string> HardLines() {
  std::vector<std::string> lines = GeneratedNodelistLines(40000);
  lines.insert(lines.end(), {
                                "Host,9000,Hard_Net,Town,host_sysop,1-555-9000,9600",
                                ",1,Lower,Town,a_sysop,1-555-9001,9600,CM",
                                ",2,Long,Town,A_Very_Long_Sysop_Name_Beyond_24,1-555,9600",
                                ",3,Long,Town,A_Very_Long_Sysop_Name_Beyond_25,1-555,9600",
                                ",4,Blank,Town,_,1-555-9004,9600",
                                ",5,Spaces,Town,Two  Blanks,1-555-9005,9600",
                                ",1,Again,Town,Repeat_Sysop,1-555-9001,9600",
                                "Point,1,Its_Point,Town,Point_Sysop,-Unpublished-,9600",
                                ",70000,Too_Big,Town,Big_Sysop,1-555,9600",
                                "Bogus,6,Unknown,Town,Bogus_Sysop,1-555,9600",
                                ",7,Short,Town",
                            });
  return lines;
}

TEST(ZpmnlcIndexBytes, AHardNodelistGivesTheRecordedIndexFiles) {
  TempDir dir;
  dir.MakeDir("nl");
  dir.MakeDir("in");
  dir.Write("in/NODELIST.352", NodelistFile(352, HardLines()));
  dir.Write("in/POINTLST.352",
            ";A pointlist\r\nBoss,2:9000/5\r\n,1,P1,Town,Point_Sysop,-,9600\r\n"
            ",2,P2,Town,Lower_Point,-,9600\r\nBoss,2:9000/1\r\n,1,Repeat,Town,X,-,9600\r\n"
            ",2,P2,Town,a_sysop,-,9600\r\n\x1a");
  NlcRun run = RunNlc({"--nodelist", dir.Path("nl"), "--inbound", dir.Path("in")});
  ASSERT_EQ(run.errorlevel, 0) << run.output;

  // USERLIST.BLX holds no name of an entry dropped for its address ("Repeat_Sysop" of
  // the second 2:9000/1, "X" of the pointlist's 2:9000/1.1): the compile before that
  // was mended gave 0xa050b96bcb4c6d52 with those two names, the rest alike.
  struct Recorded {
    const char* name;
    uint64_t checksum;
  };
  const Recorded recorded[] = {{"NODELIST.BLX", 0x65365955b77fe5c6u},
                               {"USERLIST.BLX", 0x63d193842b607b5du},
                               {"BLPOINT.PVT", 0x8fda0589259133f6u}};
  for (const Recorded& file : recorded) {
    EXPECT_EQ(Checksum(dir.ReadBytes(std::string("nl/") + file.name)), file.checksum) << file.name;
  }
}

}  // namespace
}  // namespace zpm::test
