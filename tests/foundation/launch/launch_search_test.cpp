/*
 * Covers the lookups that come before a launch: taking a path apart, completing a program name,
 * splitting PATH, and finding the command processor and a swap directory. Each test that touches
 * the disk builds its own tree and makes it current, and ZPM_DRIVE_ variables map DOS drives onto
 * it. CheckPath reports its findings as flags. FindProgram returns either a program kind or one of
 * those path error flags, and completes the name in place.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "foundation/launch/program_search.h"
#include "tests/support/launch_fixtures.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using namespace path_check;
using test::ScopedCwd;
using test::ScopedEnv;
using test::TempDir;

TEST(CheckPath, FlagsAndErrors) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  ScopedEnv drive_c("ZPM_DRIVE_C", dir.path());
  // Q: is a valid letter mapped to a missing directory, which gives kInvalidDrive; "1:" is no
  // letter at all and gives kInvalidDriveLetter.
  ScopedEnv drive_q("ZPM_DRIVE_Q", dir.Path("missing"));
  dir.Write("BIN/TOSS.EXE", "x");
  dir.Write("BIN/ro.txt", "x");
  chmod(dir.Path("BIN/ro.txt").c_str(), 0444);

  struct Case {
    const char* text;
    bool must_exist;
    int flags;
  };
  // Flags are compared whole, so an extra one fails too, and an error stands alone without the
  // part flags. A missing last name is no error, only kExists is absent, but a missing directory
  // is kInvalidPath when the path must exist. A trailing backslash decides whether BIN counts as
  // directory or as file name.
  const Case cases[] = {
      {"C:\\BIN\\TOSS.EXE", true, kDrive | kDirectory | kFileName | kExtension | kExists | 0x2000},
      {"bin/toss.exe", true, kDirectory | kFileName | kExtension | kExists | 0x2000},
      {"BIN\\RO.TXT", true, kDirectory | kFileName | kExtension | kExists | 0x2000 | kReadOnlyFile},
      {"BIN\\", true, kDirectory | kExists | kDirectoryFile},
      {"BIN", true, kFileName | kExists | kDirectoryFile},
      {"BIN\\*.EXE", true, kDirectory | kFileName | kExtension | kWildcards},
      {"NOPE", true, kFileName},
      {"NODIR\\NOPE", false, kDirectory | kFileName},
      {"NODIR\\NOPE", true, kInvalidPath},
      {"Q:\\X", true, kInvalidDrive},
      {"1:\\X", true, kInvalidDriveLetter},
      {"BIN\\A|B", true, kInvalidName},
      {"BIN\\A\x01", false, kInvalidName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckPath(c.text, c.must_exist).flags, c.flags) << c.text;
  }
  // The four parts keep their separators, so joining them gives the text back: "C:" + "\BIN\" +
  // "TOSS" + ".EXE". Only full is a host path, with the drive mapped.
  CheckedPath split = CheckPath("C:\\BIN\\TOSS.EXE", true);
  EXPECT_EQ(split.drive, "C:");
  EXPECT_EQ(split.dir, "\\BIN\\");
  EXPECT_EQ(split.name, "TOSS");
  EXPECT_EQ(split.ext, ".EXE");
  EXPECT_EQ(split.full, dir.Path("BIN/TOSS.EXE"));
  EXPECT_EQ(CheckPath(std::string(5000, 'a'), false).flags, kPathTooLong);
}

TEST(FindProgram, NameAsGivenThenComExeBatAndTheCurrentDirectoryBeforePath) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  for (const char* name : {"here/TOSS.COM", "here/toss.exe", "here/TOSS.BAT", "here/RUN.EXE",
                           "here/RUN.BAT", "here/job.bat", "here/plain", "here/plain.com",
                           "p1/ONLY.EXE", "p2/ONLY.COM", "p2/TOSS.COM", "p2/hidden/x"}) {
    dir.Write(name, "x");
  }
  // A directory with a matching name must be passed over, so DIRPROG resolves to the .EXE although
  // .COM is tried first.
  dir.MakeDir("here/DIRPROG.COM");
  dir.Write("here/DIRPROG.EXE", "x");
  ScopedCwd here(dir.Path("here"));
  // Mixes ":" and ";" as separators. p1 comes first, so its ONLY.EXE beats ONLY.COM in p2:
  // directory order outranks extension order.
  std::string path_value = dir.Path("p1") + ":" + dir.Path("p2") + ";C:" + dir.Path("p2");

  struct Case {
    const char* name;
    int kind;
    std::string completed;
  };
  // A file that matches exactly wins before any extension is tried, hence plain over plain.com.
  // Added extensions are upper case even when the file on disk is job.bat. When nothing is found,
  // the name must come back unchanged.
  const Case cases[] = {
      {"TOSS", program_kind::kProgram, "TOSS.COM"},
      {"RUN", program_kind::kProgram, "RUN.EXE"},
      {"job", program_kind::kBatch, "job.BAT"},
      {"JOB.BAT", program_kind::kBatch, "JOB.BAT"},
      {"plain", program_kind::kProgram, "plain"},
      {"DIRPROG", program_kind::kProgram, "DIRPROG.EXE"},
      {"ONLY", program_kind::kProgram, dir.Path("p1") + "/ONLY.EXE"},
      {"MISSING.EXE", program_kind::kNotFound, "MISSING.EXE"},
      {"..\\p1\\ONLY", program_kind::kProgram, "..\\p1\\ONLY.EXE"},
      {"..\\p2\\NOPE", program_kind::kNotFound, "..\\p2\\NOPE"},
      {"NODIR\\X", kInvalidPath, "NODIR\\X"},
      {"T*", kInvalidName, "T*"},
      {"..\\p2\\", kInvalidName, "..\\p2\\"},
  };
  for (const Case& c : cases) {
    // FindProgram rewrites its first argument, so each row needs a fresh copy.
    std::string name = c.name;
    EXPECT_EQ(FindProgram(name, path_value, false), c.kind) << c.name;
    EXPECT_EQ(name, c.completed) << c.name;
  }
  std::string empty;
  // With no name to look for, the last argument, whether a command processor is there, decides the
  // result.
  EXPECT_EQ(FindProgram(empty, path_value, true), program_kind::kProcessorOnly);
  EXPECT_EQ(FindProgram(empty, path_value, false), program_kind::kNoProcessor);
}

TEST(PathElements, SplitsDosAndPosixLists) {
  EXPECT_EQ(PathElements("C:\\BIN;D:\\UTIL;"), (std::vector<std::string>{"C:\\BIN", "D:\\UTIL"}));
  // A colon after a single letter at the start of an element belongs to a drive, so c:/x stays
  // whole while /opt/a:b is split. Empty elements are dropped.
  EXPECT_EQ(PathElements("/usr/bin::/bin;c:/x:/opt/a:b"),
            (std::vector<std::string>{"/usr/bin", "/bin", "c:/x", "/opt/a", "b"}));
}

TEST(FindCommandProcessor, SplitsComspecAndFallsBackToCommandCom) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  ScopedEnv drive_c("ZPM_DRIVE_C", dir.path());
  dir.Write("DOS/COMMAND.COM", "x");
  // Never changed here, so it keeps reading this process's variables and sees each ScopedEnv set
  // later.
  ChildEnvironment environment;
  {
    ScopedEnv comspec("COMSPEC", "  C:\\DOS\\COMMAND.COM /E:1024");
    CommandProcessor found = FindCommandProcessor(environment);
    EXPECT_EQ(found.path, "C:\\DOS\\COMMAND.COM");
    // Leading blanks of COMSPEC are dropped, and the arguments come back with a space after them.
    EXPECT_EQ(found.arguments, "/E:1024 ");
  }
  {
    ScopedEnv comspec("COMSPEC", "/bin/sh");
    CommandProcessor found = FindCommandProcessor(environment);
    EXPECT_EQ(found.path, "/bin/sh");
    EXPECT_EQ(found.arguments, "");
  }
  {
    ScopedEnv comspec("COMSPEC", dir.Path("nothing"));
    ScopedEnv path("PATH", "C:\\DOS");
    EXPECT_EQ(FindCommandProcessor(environment).path, "C:\\DOS\\COMMAND.COM");
    ScopedEnv empty_path("PATH", dir.Path("empty"));
    EXPECT_FALSE(FindCommandProcessor(environment).found());
  }
}

TEST(FindSwapDirectory, TakesTheFirstWritableDirectory) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  dir.MakeDir("temp");
  ChildEnvironment environment;
  ScopedEnv tmp("TMP", dir.Path("missing"));
  ScopedEnv temp("TEMP", "");
  EXPECT_EQ(FindSwapDirectory(environment), dir.path() + "/");
  // TEMP now names a plain file, which cannot serve as a directory, so the current directory is
  // still the answer.
  ScopedEnv temp_file("TEMP", dir.Path("file"));
  dir.Write("file", "x");
  EXPECT_EQ(FindSwapDirectory(environment), dir.path() + "/");
  // A usable TMP is taken, and the result ends in "/" like the others.
  ScopedEnv tmp_ok("TMP", dir.Path("temp"));
  EXPECT_EQ(FindSwapDirectory(environment), dir.Path("temp") + "/");
}

}  // namespace
}  // namespace zpm
