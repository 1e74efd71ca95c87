#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/dos_path.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_fifo.h"
#include "tests/utilities/child_program.h"

namespace zpm {
namespace {

using test::TempDir;

const std::string kBanner =
    "SEMAFORE - Part of ZenoPost Manager Utility Series\n"
    "Version 1.0.0 - freely distributable\n"
    "\n";
constexpr std::time_t kOld = 946684800;  // 1 January 2000

test::ChildResult Semafore(const TempDir& dir, const std::vector<std::string>& arguments) {
  return test::RunChild(test::UtilityPath("semafore"), arguments, dir.path());
}

std::string Processing(const std::string& spec) { return "Processing '" + spec + "' ...\n"; }

TEST(Semafore, NoArgumentsPrintsTheUsage) {
  TempDir dir;
  auto run = Semafore(dir, {});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kBanner + "Usage: SEMAFORE <filespec>\n");
  EXPECT_TRUE(dir.List().empty());
}

TEST(Semafore, CreatesMissingFilesUnderUpperCaseNames) {
  TempDir dir;
  dir.MakeDir("sem");
  std::string full = dir.Path("sem") + "/zpalive.mgr";
  auto run = Semafore(dir, {"rescan.now", full});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kBanner + Processing("RESCAN.NOW") + Processing(UpperAscii(full)));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"RESCAN.NOW", "sem"}));
  EXPECT_EQ(dir.List("sem"), std::vector<std::string>{"ZPALIVE.MGR"});
  EXPECT_EQ(dir.Read("RESCAN.NOW"), "");
}

TEST(Semafore, TouchingKeepsTheContentsAndSetsTheTime) {
  TempDir dir;
  dir.Write("busy.flg", "keep me");
  dir.SetTime("busy.flg", kOld);
  dir.Write("RO.FLG", "read only");
  dir.SetTime("RO.FLG", kOld);
  chmod(dir.Path("RO.FLG").c_str(), 0444);
  std::time_t before = std::time(nullptr);
  auto run = Semafore(dir, {"BUSY.FLG", "ro.flg"});
  std::time_t after = std::time(nullptr);
  EXPECT_EQ(run.output, kBanner + Processing("BUSY.FLG") + Processing("RO.FLG"));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"RO.FLG", "busy.flg"}));
  for (const char* name : {"busy.flg", "RO.FLG"}) {
    SCOPED_TRACE(name);
    EXPECT_GE(dir.Time(name), before);
    EXPECT_LE(dir.Time(name), after);
  }
  EXPECT_EQ(dir.Read("busy.flg"), "keep me");
  EXPECT_EQ(dir.Read("RO.FLG"), "read only");
}

TEST(Semafore, WildcardsTouchOnlyTheFirstOrdinaryMatch) {
  TempDir dir;
  for (const char* name : {".A.FLG", "B.FLG", "C.FLG"}) {
    dir.Write(name, name);
    dir.SetTime(name, kOld);
  }
  dir.MakeDir("A0.FLG");  // a directory sorts first but never counts
  auto run = Semafore(dir, {"*.flg"});
  EXPECT_EQ(run.output, kBanner + Processing("*.FLG"));
  EXPECT_EQ(dir.Time(".A.FLG"), kOld);
  EXPECT_GT(dir.Time("B.FLG"), kOld);
  EXPECT_EQ(dir.Time("C.FLG"), kOld);
  EXPECT_EQ(dir.Read("B.FLG"), "B.FLG");
}

TEST(Semafore, NamesThatCannotBeCreatedAreReportedAndLeftAlone) {
  TempDir dir;
  dir.Write(".hidden", "secret");
  dir.SetTime(".hidden", kOld);
  dir.MakeDir("BUSY.DIR");
  // A link that leads nowhere would make its target; a FIFO would hold the program.
  ASSERT_EQ(symlink(dir.Path("ELSEWHERE").c_str(), dir.Path("LINK.SEM").c_str()), 0);
  test::TestFifo fifo(dir.Path("PIPE.SEM"));
  ASSERT_TRUE(fifo.ok());
  std::string missing = UpperAscii(dir.Path("nowhere/X.SEM"));
  test::ChildResult run;
  EXPECT_TRUE(fifo.FinishesInTime([&] {
    run =
        Semafore(dir, {"*.xyz", ".hidden", "busy.dir", "link.sem", "pipe.sem", missing, "ok.sem"});
  }));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output,
            kBanner + Processing("*.XYZ") + "Unable to create '*.XYZ': Invalid file name\n" +
                Processing(".HIDDEN") + "Unable to create '.HIDDEN': Access denied\n" +
                Processing("BUSY.DIR") + "Unable to create 'BUSY.DIR': Access denied\n" +
                Processing("LINK.SEM") + "Unable to create 'LINK.SEM': Access denied\n" +
                Processing("PIPE.SEM") + "Unable to create 'PIPE.SEM': Access denied\n" +
                Processing(missing) + "Unable to create '" + missing + "': Path not found\n" +
                Processing("OK.SEM"));
  EXPECT_EQ(dir.List(),
            (std::vector<std::string>{".hidden", "BUSY.DIR", "LINK.SEM", "OK.SEM", "PIPE.SEM"}));
  EXPECT_EQ(dir.Read(".hidden"), "secret");
  EXPECT_EQ(dir.Time(".hidden"), kOld);
}

}  // namespace
}  // namespace zpm
