/*
 * Runs the semafore program as a child process in a fresh directory and checks its output, its
 * exit code and which files it created or touched. Tests that must tell a touched file from an
 * untouched one first set its time to a fixed moment in the past, then look for a later time or
 * the same one. The expected output is put together from the banner, a line for each name and any
 * error text, so the order in which names are handled is checked as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "foundation/run/version.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_fifo.h"
#include "tests/utilities/child_program.h"

namespace zpm {
namespace {

using test::TempDir;

const std::string kBanner = "SEMAFORE - Part of ZenoPost Manager Utility Series\nVersion " +
                            std::string(kVersionText) + " - freely distributable\n\n";
// Expected both when no file is named and after an option that is refused.
const std::string kUsage =
    "Usage: SEMAFORE <filespec>\n"
    "       semafore [--] <filespec>...\n"
    "\n"
    "Creates each file, or sets the first file that matches it to the present time.\n"
    "   --           the names that follow may start with \"-\"\n"
    "   -h, --help   Show this text\n"
    "   --version    Show the version\n";
constexpr std::time_t kOld = 946684800;  // 1 January 2000

// Names without a path are created in the temporary directory, which is the child's current one.
test::ChildResult Semafore(const TempDir& dir, const std::vector<std::string>& arguments) {
  return test::RunChild(test::UtilityPath("semafore"), arguments, dir.path());
}

std::string Processing(const std::string& spec) { return "Processing '" + spec + "' ...\n"; }

TEST(Semafore, NoArgumentsPrintsTheUsage) {
  TempDir dir;
  // A lone -- ends the options but names no file, so it counts as no arguments at all.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--"}}) {
    auto run = Semafore(dir, arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, kBanner + kUsage);
  }
  EXPECT_TRUE(dir.List().empty());
}

TEST(Semafore, CreatesMissingFilesUnderTheNamesAsWritten) {
  TempDir dir;
  dir.MakeDir("sem");
  std::string full = dir.Path("sem") + "/zpalive.mgr";
  auto run = Semafore(dir, {"lower.flg", full, "Mixed.Now"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output,
            kBanner + Processing("lower.flg") + Processing(full) + Processing("Mixed.Now"));
  // The listing is in byte order, in which capitals come before small letters.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Mixed.Now", "lower.flg", "sem"}));
  EXPECT_EQ(dir.List("sem"), std::vector<std::string>{"zpalive.mgr"});
  EXPECT_EQ(dir.Read("lower.flg"), "");

  // An existing file is found whatever the case of the name: touched, not doubled.
  dir.SetTime("lower.flg", kOld);
  run = Semafore(dir, {"LOWER.FLG"});
  // The line shows the name as it stands on disk, not as it was typed.
  EXPECT_EQ(run.output, kBanner + Processing("lower.flg"));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"Mixed.Now", "lower.flg", "sem"}));
  EXPECT_GT(dir.Time("lower.flg"), kOld);
}

TEST(Semafore, AnArgumentThatIsNoOptionIsRefusedBeforeAnyFileIsTouched) {
  struct Case {
    std::vector<std::string> arguments;
    std::string refused;
  };
  // In the second case ok.flg comes before the bad -x and still must not be created: the arguments
  // are all checked before the first file is handled.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"ok.flg", "-x", "other.flg"}, "-x"},
      {{"-"}, "-"},
      {{"--version", "ok.flg"}, "--version"},  // --version stands alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    TempDir dir;
    auto run = Semafore(dir, c.arguments);
    // A refused option gives exit code 1, unlike a file that cannot be created, which leaves it at
    // 0.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, kBanner + "'" + c.refused +
                              "' is no option; a name that starts with \"-\" follows \"--\"\n\n" +
                              kUsage);
    EXPECT_TRUE(dir.List().empty());
  }
}

TEST(Semafore, DoubleDashEndsTheOptionsForNamesThatStartWithADash) {
  TempDir dir;
  // After -- even --help is a file name and no longer asks for the usage; a.flg before it is
  // handled as usual.
  auto run = Semafore(dir, {"a.flg", "--", "-odd.flg", "--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output,
            kBanner + Processing("a.flg") + Processing("-odd.flg") + Processing("--help"));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"--help", "-odd.flg", "a.flg"}));
}

TEST(Semafore, TouchingKeepsTheContentsAndSetsTheTime) {
  TempDir dir;
  dir.Write("busy.flg", "keep me");
  dir.SetTime("busy.flg", kOld);
  dir.Write("RO.FLG", "read only");
  dir.SetTime("RO.FLG", kOld);
  // With no write permission the time has to be set without opening the file for writing.
  chmod(dir.Path("RO.FLG").c_str(), 0444);
  // The times before and after the run enclose it. Both ends are allowed, since a run can start
  // and finish within the same second.
  std::time_t before = std::time(nullptr);
  auto run = Semafore(dir, {"BUSY.FLG", "ro.flg"});
  std::time_t after = std::time(nullptr);
  EXPECT_EQ(run.output, kBanner + Processing("busy.flg") + Processing("RO.FLG"));  // as found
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
  // All three names match *.flg, and .A.FLG comes first in byte order, but a name that starts with
  // a dot is passed over. B.FLG is then the first that counts.
  for (const char* name : {".A.FLG", "B.FLG", "C.FLG"}) {
    dir.Write(name, name);
    dir.SetTime(name, kOld);
  }
  dir.MakeDir("A0.FLG");  // a directory sorts first but never counts
  auto run = Semafore(dir, {"*.flg"});
  // For a wildcard the line shows the pattern as written, not the file that was touched.
  EXPECT_EQ(run.output, kBanner + Processing("*.flg"));
  EXPECT_EQ(dir.Time(".A.FLG"), kOld);
  EXPECT_GT(dir.Time("B.FLG"), kOld);
  EXPECT_EQ(dir.Time("C.FLG"), kOld);
  EXPECT_EQ(dir.Read("B.FLG"), "B.FLG");
}

TEST(Semafore, NamesThatCannotBeCreatedAreReportedAndLeftAlone) {
  TempDir dir;
  dir.Write(".hidden", "secret");
  // The old time lets the end of the test show that the hidden file was not touched although its
  // name was given in full.
  dir.SetTime(".hidden", kOld);
  dir.MakeDir("BUSY.DIR");
  // A link that leads nowhere would make its target; a FIFO would hold the program.
  ASSERT_EQ(symlink(dir.Path("ELSEWHERE").c_str(), dir.Path("LINK.SEM").c_str()), 0);
  // Opening a FIFO for writing waits for a reader, so the run is made under a time limit and a
  // hang becomes a failed test.
  test::TestFifo fifo(dir.Path("PIPE.SEM"));
  ASSERT_TRUE(fifo.ok());
  std::string missing = dir.Path("nowhere/X.SEM");
  test::ChildResult run;
  EXPECT_TRUE(fifo.FinishesInTime([&] {
    run =
        Semafore(dir, {"*.xyz", ".HIDDEN", "busy.dir", "LINK.SEM", "PIPE.SEM", missing, "ok.sem"});
  }));
  // Six of the seven names fail, yet the exit code is 0 and ok.sem at the end is still created:
  // one failure does not stop the rest.
  EXPECT_EQ(run.exit_code, 0);
  // Names as found on disk, else as written.
  EXPECT_EQ(run.output,
            kBanner + Processing("*.xyz") + "Unable to create '*.xyz': Invalid file name\n" +
                Processing(".hidden") + "Unable to create '.hidden': Access denied\n" +
                Processing("BUSY.DIR") + "Unable to create 'BUSY.DIR': Access denied\n" +
                Processing("LINK.SEM") + "Unable to create 'LINK.SEM': Access denied\n" +
                Processing("PIPE.SEM") + "Unable to create 'PIPE.SEM': Access denied\n" +
                Processing(missing) + "Unable to create '" + missing + "': Path not found\n" +
                Processing("ok.sem"));
  // ELSEWHERE is not in the list, so the link was not followed to create its target.
  EXPECT_EQ(dir.List(),
            (std::vector<std::string>{".hidden", "BUSY.DIR", "LINK.SEM", "PIPE.SEM", "ok.sem"}));
  EXPECT_EQ(dir.Read(".hidden"), "secret");
  EXPECT_EQ(dir.Time(".hidden"), kOld);
}

}  // namespace
}  // namespace zpm
