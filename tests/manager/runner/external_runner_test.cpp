// Running external utilities: the exit form, batch files, disk space, freezing the
// mailer tasks and the semaphores around a run, with real child programs.
#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/records/external_program.h"
#include "manager/runner/external_runner.h"
#include "platform/files/dos_path.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/launch_fixtures.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {
namespace {

// Starts real batch files through RunExternalProgram and judges a run by what it leaves behind:
// marker files, semaphore files, screen lines and log lines. Program() builds the record with its
// flags, Batch() writes the script that the record names, and Run() starts it on the test's own
// ManagerFixture. Scripts drop markers while they run, so a test can tell afterwards which
// semaphores stood at that time. Two tests start nothing and check the program look-up and the
// free-space texts directly. CurrentDirectory() gives an empty string when getcwd fails.
std::string CurrentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

class ExternalRunnerTest : public testing::Test {
 protected:
  // The flag bits used below: 0x02 holds off rescans with ZPNOSCAN.NOW, 0x04 freezes the mailer
  // tasks with ZPSLEEP.NOW, and 0x08 pauses after the run.
  ExternalProgram Program(const std::string& file, const std::string& switches = "",
                          uint8_t flags = 0) {
    ExternalProgram program;
    program.Set(program_field::kProgramFile, file);
    program.Set(program_field::kSwitches, switches);
    program.Set(program_field::kFlags, flags);
    return program;
  }
  // A batch file in bin/ that records its arguments and directory, then runs body.
  std::string Batch(const std::string& body = "") {
    // The two recording lines stand before body, so "args" exists even if body exits early. Tests
    // rely on this: no "args" means the batch file never started.
    WriteScript(m_.dir(), "bin/TOSS.BAT",
                "echo \"$@\" > '" + m_.dir().Path("args") + "'\npwd > '" + m_.dir().Path("cwd") +
                    "'\n" + body);
    // The path is handed over in upper case although the directories on disk are not, so a run
    // through this helper also needs the look-up to ignore case.
    return UpperAscii(m_.dir().Path("bin/TOSS.BAT"));
  }
  bool LogHas(const std::string& text) {
    for (const std::string& line : m_.installation.LogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  void Run(const ExternalProgram& program) { RunExternalProgram(m_.context, true, program); }

  ManagerFixture m_;
};

TEST_F(ExternalRunnerTest, QuestionMarkFormExitsWithItsErrorlevel) {
  try {
    // Run() must throw here, because the exit form ends the program instead of returning; falling
    // through to FAIL() is the error case.
    Run(Program("?25"));
    FAIL() << "?25 did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.errorlevel, 25);
  }
  // The literal is split because a hex escape takes in every hex digit that follows: "\xC0Exiting"
  // would read the E as part of the number.
  EXPECT_TRUE(
      m_.ShowsLine("\xC0"
                   "Exiting with errorlevel 25"));
  EXPECT_EQ(m_.state.exit_message, "> Exiting with errorlevel 25");

  // One character that is not a digit makes the whole text an ordinary file name, so "?2a" is
  // looked up and reported as not found, and Run() returns.
  Run(Program("?2a"));
  EXPECT_TRUE(m_.ShowsLine("Unable to execute '?2a': File not found"));
}

TEST_F(ExternalRunnerTest, BatchFileRunsThroughTheShellInItsDirectory) {
  std::string before = CurrentDirectory();
  Run(Program(Batch(), "-a"));

  EXPECT_EQ(m_.dir().Read("args"), "-a\n");
  // The child works in the batch file's directory, while the manager's own directory must be the
  // same before and after the run.
  EXPECT_EQ(m_.dir().Read("cwd"), m_.dir().Path("bin") + "\n");
  EXPECT_EQ(CurrentDirectory(), before);
  // The test never wrote ZPALIVE.MGR, so its presence shows that the runner makes it on the way
  // back from a program.
  EXPECT_TRUE(m_.dir().Exists("sem/ZPALIVE.MGR"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPSHELL.MGR"));
}

TEST_F(ExternalRunnerTest, ARedirectionOfTheBatchLineIsAStreamAndAMissingOneIsNamed) {
  std::string missing = UpperAscii(m_.dir().Path("MISSING.TXT"));
  Run(Program(Batch(), "-a <" + missing));
  // The input is opened before the batch file starts: the message names the missing file, with its
  // directory in the case found on disk, and "args" is never written.
  EXPECT_TRUE(
      m_.ShowsLine("Unable to open '" + m_.dir().Path("MISSING.TXT") + "': File not found"));
  EXPECT_FALSE(m_.ShowsLine("Unable to execute"));  // the shell is there, the input is not
  EXPECT_FALSE(m_.dir().Exists("args"));
  // The null device takes a redirection like a file.
  Run(Program(Batch("echo to the null device"), "-b >/DEV/NULL"));
  // Only "-b" arrives, so the redirection was taken off the line before the arguments were passed
  // on.
  EXPECT_EQ(m_.dir().Read("args"), "-b\n");
}

// The runner and the event launcher share the look-up; they differ in the name handed
// to COMSPEC for a batch file and in what an unset COMSPEC means.
TEST_F(ExternalRunnerTest, LookUpNamesTheBatchFileAsAskedAndSearchesCommandComOnlyWhenAsked) {
  std::string batch = Batch();
  // An empty script is enough, since ResolveProgram only has to find COMMAND.COM along PATH and
  // does not run it.
  WriteScript(m_.dir(), "dos/COMMAND.COM", "");
  ScopedEnv comspec("COMSPEC", "");
  ScopedEnv path("PATH", m_.dir().Path("dos"));
  // The third value is the name given to the command interpreter in place of the resolved path,
  // and the final true permits the search for COMMAND.COM. The switches follow that name, which
  // gives "/C <batch> X -a".
  std::optional<ResolvedProgram> runner =
      ResolveProgram(m_.context, {batch, "-a", batch + " X", true});
  ASSERT_TRUE(runner);
  EXPECT_EQ(runner->arguments, "/C " + batch + " X -a");
  EXPECT_NE(runner->program.find("COMMAND.COM"), std::string::npos);
  EXPECT_TRUE(LogHas("Environment variable 'COMSPEC' not defined; searching for 'COMMAND.COM'"));

  // Without a name of its own the batch file goes by its resolved path, whose case may differ from
  // the request, hence the comparison that ignores case. With the search turned off, the program
  // stays empty but the look-up still succeeds.
  std::optional<ResolvedProgram> events = ResolveProgram(m_.context, {batch, "", {}, false});
  ASSERT_TRUE(events);
  EXPECT_EQ(events->arguments.substr(0, 3), "/C ");
  EXPECT_TRUE(EqualsIgnoringCase(events->arguments.substr(3), batch));
  EXPECT_EQ(events->program, "");

  EXPECT_FALSE(ResolveProgram(m_.context, {batch + "X", "", {}, false}));
  EXPECT_TRUE(LogHas("TOSS.BATX': File not found"));
}

TEST_F(ExternalRunnerTest, ManagerSemaphoresShowThatAProgramRuns) {
  // ZPALIVE.MGR has to exist beforehand, otherwise "alive-gone" would appear even if the runner
  // never removed the file.
  m_.dir().Write("sem/ZPALIVE.MGR", "");
  Run(Program(Batch("test -f '" + m_.dir().Path("sem/ZPSHELL.MGR") + "' && touch '" +
                    m_.dir().Path("shell-seen") + "'\ntest -f '" +
                    m_.dir().Path("sem/ZPALIVE.MGR") + "' || touch '" +
                    m_.dir().Path("alive-gone") + "'\n")));
  EXPECT_TRUE(m_.dir().Exists("shell-seen"));
  EXPECT_TRUE(m_.dir().Exists("alive-gone"));
}

TEST_F(ExternalRunnerTest, MissingProgramAndMissingDirectoryAreReported) {
  Run(Program(UpperAscii(m_.dir().Path("bin/NOPE.EXE"))));
  EXPECT_TRUE(m_.ShowsLine("NOPE.EXE': File not found"));
  Run(Program(""));
  EXPECT_TRUE(m_.ShowsLine("Unable to execute: Program not defined"));
}

// The unit is the largest of bytes, kB, mB and gB that fits, and fractions are cut off: 1000000 /
// 1024 is 976.56 and shows as 976 kB. A negative count stays in bytes. The text has only the
// closing bracket because the caller's message supplies the opening one.
TEST_F(ExternalRunnerTest, FreeSpaceTexts) {
  struct Case {
    int64_t bytes;
    const char* text;
  } cases[] = {{1000000, "976 kB free)"},  {1023, "1023 bytes free)"}, {0x100000, "1 mB free)"},
               {0x40000000, "1 gB free)"}, {-1, "-1 bytes free)"},     {5LL << 30, "5 gB free)"}};
  for (const Case& c : cases) EXPECT_EQ(FreeSpaceText(c.bytes), c.text) << c.bytes;
}

TEST_F(ExternalRunnerTest, DriveBelowTheMinimumStopsTheRun) {
  // Drive C: is mapped to a directory that does not exist, so the free space comes back as -1,
  // which is below the minimum of 1000.
  ScopedEnv drive("ZPM_DRIVE_C", m_.dir().Path("no-such-drive"));
  ExternalProgram program = Program(Batch());
  program.Set(program_field::kMinimumDiskspace, 1000);
  program.Set(program_field::kCheckDrivesFirst, 0x01);
  Run(program);
  EXPECT_TRUE(LogHas("Unable to execute: Insufficient diskspace on drive C: (-1 bytes free)"));
  EXPECT_FALSE(m_.dir().Exists("args"));
  // The first mask is cleared so that C: cannot stop the run again. Bit 0 means C: in the first
  // mask and O: in the second.
  program.Set(program_field::kCheckDrivesFirst, 0);
  program.Set(program_field::kCheckDrivesSecond, 0x01);
  ScopedEnv drive_o("ZPM_DRIVE_O", m_.dir().Path("no-such-drive"));
  Run(program);
  EXPECT_TRUE(LogHas("on drive O: (-1 bytes free)"));
}

TEST_F(ExternalRunnerTest, EscDuringTheFreezeWaitRunsNothingAndLeavesNoSemaphore) {
  // Esc is held back for a while so that it arrives during the freeze wait, when the run has been
  // prepared but the batch file has not started.
  m_.keyboard().Type("{wait:5000}{Esc}");
  Run(Program(Batch(), "", 0x02 | 0x04));
  EXPECT_FALSE(m_.dir().Exists("args"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPSLEEP.NOW"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPNOSCAN.NOW"));
}

TEST_F(ExternalRunnerTest, StopSignalEndsTheRunOnlyAfterItsSemaphoresAreGone) {
  // The stop request is tied to a file so that a batch file can raise it from inside its own run,
  // as the second half does.
  m_.hooks.stop_requested = [this] { return m_.dir().Exists("stop"); };
  m_.dir().Write("stop", "");  // during the freeze wait: nothing runs
  EXPECT_THROW(Run(Program(Batch(), "", 0x02 | 0x04)), ProgramEnded);
  EXPECT_EQ(m_.end.errorlevel(), 10);
  EXPECT_FALSE(m_.dir().Exists("args"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPSLEEP.NOW"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPNOSCAN.NOW"));

  std::remove(m_.dir().Path("stop").c_str());  // during the run, with a pause after it
  // Here the batch file does run, and raises the stop itself. The run must still remove its
  // semaphores before ProgramEnded leaves it, and the pause asked for by 0x08 must not hold it up.
  ExternalProgram program =
      Program(Batch("touch '" + m_.dir().Path("stop") + "'\n"), "", 0x02 | 0x08);
  program.Set(program_field::kCreateSemaphore, "TOSSING.NOW");
  EXPECT_THROW(Run(program), ProgramEnded);
  EXPECT_EQ(m_.end.errorlevel(), 10);
  EXPECT_TRUE(m_.dir().Exists("args"));
  EXPECT_FALSE(m_.dir().Exists("sem/TOSSING.NOW"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPNOSCAN.NOW"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPSHELL.MGR"));
}

TEST_F(ExternalRunnerTest, LogThatCannotBeOpenedAgainEndsWithOneOnceTheRunIsUndone) {
  std::string log = m_.dir().Path("mgr/ZPMGR.LOG");
  m_.dir().Write("sem/ZPALIVE.MGR", "");
  // The batch file puts a directory where the log was, so opening the log after the run fails. The
  // exit comes only after the semaphores have been cleared, and ZPALIVE.MGR is not left behind for
  // a manager that has ended.
  EXPECT_THROW(Run(Program(Batch("rm -f '" + log + "'\nmkdir '" + log + "'\n"), "", 0x02)),
               ProgramEnded);
  EXPECT_EQ(m_.end.errorlevel(), 1);
  EXPECT_EQ(m_.state.exit_message, "Unable to create '" + m_.log.file_name() + "': Access denied");
  EXPECT_FALSE(m_.dir().Exists("sem/ZPSHELL.MGR"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPNOSCAN.NOW"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPALIVE.MGR"));
}

TEST_F(ExternalRunnerTest, FreezeWaitsThirtySecondsThenRunsAndCleansUp) {
  std::time_t start = m_.clock().UnixNow();
  Run(Program(Batch("test -f '" + m_.dir().Path("sem/ZPSLEEP.NOW") + "' && touch '" +
                    m_.dir().Path("frozen") + "'\n"),
              "", 0x04));
  // The bound leaves one second of slack below the thirty-second wait.
  EXPECT_GE(m_.clock().UnixNow() - start, 29);
  EXPECT_TRUE(m_.dir().Exists("frozen"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPSLEEP.NOW"));
}

TEST_F(ExternalRunnerTest, DisabledRescanEndsWithARescanUnlessSomebodyTookTheSemaphoreOver) {
  Run(Program(Batch(), "", 0x02));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPNOSCAN.NOW"));
  EXPECT_TRUE(m_.dir().Exists("sem/ZPRESCAN.NOW"));

  std::remove(m_.dir().Path("sem/ZPRESCAN.NOW").c_str());
  std::string no_scan = m_.dir().Path("sem/ZPNOSCAN.NOW");
  // The batch file replaces ZPNOSCAN.NOW with one of its own, and the sleep sets the two files
  // apart in time. The runner must then leave the new file alone and ask for no rescan.
  Run(Program(Batch("rm '" + no_scan + "'\nsleep 0.05\ntouch '" + no_scan + "'\n"), "", 0x02));
  EXPECT_TRUE(m_.dir().Exists("sem/ZPNOSCAN.NOW"));
  EXPECT_FALSE(m_.dir().Exists("sem/ZPRESCAN.NOW"));
}

TEST_F(ExternalRunnerTest, CreatedSemaphoreLastsForTheRun) {
  ExternalProgram program = Program(Batch("test -f '" + m_.dir().Path("sem/TOSSING.NOW") +
                                          "' && touch '" + m_.dir().Path("seen") + "'\n"));
  program.Set(program_field::kCreateSemaphore, "TOSSING.NOW");
  Run(program);
  EXPECT_TRUE(m_.dir().Exists("seen"));
  EXPECT_FALSE(m_.dir().Exists("sem/TOSSING.NOW"));
}

TEST_F(ExternalRunnerTest, OutputNotVisibleLeavesTheScreenIntact) {
  m_.state.config.record.Set(cfg::kOutputVisible, 0);
  m_.screen_fixture.FillPattern();
  // This has to be a copy, because the buffer goes on changing during the run.
  std::vector<Cell> before = m_.screen_fixture.buffer.cells();
  Run(Program(Batch("echo output that must not show\n")));
  EXPECT_TRUE(m_.dir().Exists("args"));
  // Only the log window may change; the rest is as it was.
  const std::vector<Cell>& after = m_.screen_fixture.buffer.cells();
  // Rows and columns count from 1 and the cells from 0, so column 1 of row 17 is cell 16 * 80 =
  // 1280 and the last one checked is 1999.
  for (int row = 17; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      size_t i = static_cast<size_t>((row - 1) * 80 + column - 1);
      ASSERT_EQ(after[i], before[i]) << column << "," << row;
    }
  }
}

TEST_F(ExternalRunnerTest, HiddenOutputIsKeptAndTheLogSaysWhereWithTheErrorlevel) {
  m_.state.config.record.Set(cfg::kOutputVisible, 0);
  Run(Program(Batch("echo tossing >&1\necho 'cannot open config' >&2\nexit 3\n")));
  // The file takes its name from the batch file, TOSS.BAT, and holds both standard output and
  // standard error.
  std::string kept = m_.dir().Read("mgr/ZPMOUT/TOSS.LOG");
  EXPECT_NE(kept.find("tossing"), std::string::npos) << kept;
  EXPECT_NE(kept.find("cannot open config"), std::string::npos) << kept;
  EXPECT_TRUE(LogHas("Errorlevel 3 from TOSS, its output is in "))
      << m_.installation.LogLines().size();
  EXPECT_TRUE(LogHas("/ZPMOUT/TOSS.LOG"));

  // A long-winded run keeps only the last 64 kB, and the next run starts the file anew.
  Run(
      Program(Batch("i=0; while [ $i -lt 2000 ]; do echo line $i of a long run with padding; "
                    "i=$((i+1)); done\n")));
  std::string tail = m_.dir().Read("mgr/ZPMOUT/TOSS.LOG");
  // The 2000 lines come to 72890 bytes, so the oldest 7354 are dropped and the file is exactly
  // 65536 bytes long.
  EXPECT_EQ(tail.size(), 64u * 1024);
  EXPECT_TRUE(tail.ends_with("line 1999 of a long run with padding\n"));
  EXPECT_EQ(tail.find("cannot open config"), std::string::npos);

  // The cut falls inside a two-byte character: the kept text starts at the next one.
  Run(Program(Batch("printf x; yes \"\u00fc\" | head -n 40000 | tr -d '\\n'; echo\n")));
  tail = m_.dir().Read("mgr/ZPMOUT/TOSS.LOG");
  // The output is 1 + 80000 + 1 = 80002 bytes, so the last 65536 begin at offset 14466. The x puts
  // the characters at odd offsets, which makes that the second byte of one; it is dropped and
  // 65535 remain.
  EXPECT_EQ(tail.size(), 64u * 1024 - 1);
  EXPECT_TRUE(tail.starts_with("\u00fc\u00fc")) << tail.substr(0, 8);
}

}  // namespace
}  // namespace zpm::test
