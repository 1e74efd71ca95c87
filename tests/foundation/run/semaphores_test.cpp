/*
 * Checks the file lookups behind the semaphores and the search for a program, against real files
 * in temporary directories. Names are mostly given in upper case while the files are in lower
 * case, as a configuration made for DOS would have them. SemaphoreDir supplies ordinary files next
 * to a hidden file and a directory whose names would also match, so each lookup has to show what
 * it leaves out. Files get fixed old times before a call, and the changed or unchanged time
 * afterwards tells which of them was touched.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/run/semaphores.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_log_window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_fifo.h"

namespace zpm {
namespace {

using test::FakeClock;
using test::RecordingLogWindow;
using test::ScopedCwd;
using test::ScopedEnv;
using test::TempDir;

// A directory with ordinary files, a hidden file and a directory that look alike.
struct SemaphoreDir {
  TempDir dir;
  // The directory part is turned to upper case too, so every directory of the path has to be found
  // without regard to case. It is built from dir and must stay declared after it.
  std::string up = UpperAscii(dir.path()) + "/";  // how configured names look
  SemaphoreDir() {
    dir.Write("received.001", "");
    dir.Write("received.002", "");
    dir.Write(".hidden.mgr", "");
    dir.MakeDir("folder.mgr");
  }
};

TEST(SemaphoreExists, MatchesOrdinaryFilesOnly) {
  SemaphoreDir d;
  ScopedEnv var("ZPM_SEM_DIR", d.dir.path());
  struct Case {
    std::string name;
    bool exists;
  };
  // A name ends at its first blank, so in "RECEIVED.003 RECEIVED.001" only the missing first file
  // counts. The row with zero bytes passes its length, 12 letters + 2 blanks + 2 zeros = 16,
  // because a string built from the plain literal would stop at the first zero. The macro row has
  // no separator after the directory; expansion supplies it.
  const Case cases[] = {
      {d.up + "RECEIVED.*", true},
      {d.up + "RECEIVED.00?", true},
      {d.up + "RECEIVED.001", true},
      {d.up + "received.002", true},
      {d.up + "RECEIVED.003", false},
      {d.up + "RECEIVED.001 and further words", true},
      {d.up + "RECEIVED.003 RECEIVED.001", false},
      {d.up + std::string("RECEIVED.001  \0\0", 16), true},
      {"$[ZPM_SEM_DIR]RECEIVED.001", true},
      {d.up + ".HIDDEN.MGR", false},
      {d.up + "*.MGR", false},
      {d.up + "FOLDER.MGR", false},
      {"", false},
      {"   ", false},
      {"/NO/SUCH/DIRECTORY/RECEIVED.*", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SemaphoreExists(c.name), c.exists) << c.name;
  }
  EXPECT_TRUE(DirectoryExists(d.up + "FOLDER.MGR"));
  // An ordinary file is accepted here as well as a directory, so a true result does not tell the
  // two apart. Hidden and missing names give false.
  EXPECT_TRUE(DirectoryExists(d.up + "RECEIVED.001"));
  EXPECT_FALSE(DirectoryExists(d.up + ".HIDDEN.MGR"));
  EXPECT_FALSE(DirectoryExists(d.up + "NOTHING"));
}

// The log is built from the clock and the window and must stay declared after them.
struct LogAndClock {
  FakeClock clock{2026, 12, 22, 12, 0, 0};
  RecordingLogWindow window;
  Log log{clock, window};
};

TEST(CreateSemaphore, CreatesOrTouchesTheFirstMatch) {
  SemaphoreDir d;
  LogAndClock l;
  d.dir.Write("zpalive.mgr", "contents");
  // A time far in the past makes any touch visible.
  d.dir.SetTime("zpalive.mgr", 1000000000);
  int32_t before = FileStamp(d.up + "ZPALIVE.MGR");

  CreateSemaphore(l.log, d.up + "ZPALIVE.MGR");
  EXPECT_EQ(d.dir.Read("zpalive.mgr"), "contents");
  // A touch leaves the contents alone and takes its time from the log's clock, one second ahead,
  // not from the host.
  EXPECT_EQ(d.dir.Time("zpalive.mgr"), l.clock.UnixNow() + 1);
  EXPECT_NE(FileStamp(d.up + "ZPALIVE.MGR"), before);

  CreateSemaphore(l.log, d.up + "ZPRESCAN.NOW");
  EXPECT_TRUE(d.dir.Exists("ZPRESCAN.NOW"));
  EXPECT_EQ(FileSize(d.up + "ZPRESCAN.NOW"), 0);

  // A mask touches only its first match, and never creates a file named by it.
  d.dir.SetTime("received.002", 1000000000);
  CreateSemaphore(l.log, d.up + "RECEIVED.*");
  EXPECT_EQ(d.dir.Time("received.001"), l.clock.UnixNow() + 1);
  EXPECT_EQ(d.dir.Time("received.002"), 1000000000);
  CreateSemaphore(l.log, d.up + "TOSS.*");
  EXPECT_FALSE(SemaphoreExists(d.up + "TOSS.*"));
  // Four entries come from SemaphoreDir, and ZPALIVE.MGR and ZPRESCAN.NOW make six; the mask
  // TOSS.* has added nothing.
  EXPECT_EQ(d.dir.List().size(), 6u);
}

TEST(CreateSemaphore, NeverFollowsALinkToANewFileNorWaitsForAFifo) {
  SemaphoreDir d;
  LogAndClock l;
  l.log.Configure(d.dir.Path("zpmgr.log"), 0xFFFF);
  ASSERT_TRUE(l.log.OpenLog("ZPMGR", false));
  d.dir.MakeDir("elsewhere");
  d.dir.Write("elsewhere/real.mgr", "");
  d.dir.SetTime("elsewhere/real.mgr", 1000000000);
  // The first link points to a file that does not exist, so a plain create through it would make
  // elsewhere/target. The second points to an ordinary file.
  ASSERT_EQ(symlink(d.dir.Path("elsewhere/target").c_str(), d.dir.Path("ZPALIVE.MGR").c_str()), 0);
  ASSERT_EQ(symlink(d.dir.Path("elsewhere/real.mgr").c_str(), d.dir.Path("ZPSHELL.MGR").c_str()),
            0);
  test::TestFifo fifo(d.dir.Path("ZPSLEEP.MGR"));
  ASSERT_TRUE(fifo.ok());
  // Opening the FIFO could block for lack of a partner, so the three calls must finish within a
  // time limit.
  EXPECT_TRUE(fifo.FinishesInTime([&] {
    for (const char* name : {"ZPALIVE.MGR", "ZPSHELL.MGR", "ZPSLEEP.MGR"}) {
      CreateSemaphore(l.log, d.up + name);
    }
  }));
  EXPECT_FALSE(d.dir.Exists("elsewhere/target"));
  // A link to a regular file is that file: it is touched.
  EXPECT_EQ(d.dir.Time("elsewhere/real.mgr"), l.clock.UnixNow() + 1);
  std::string logged = d.dir.Read("zpmgr.log");
  for (const char* name : {"ZPALIVE.MGR", "ZPSLEEP.MGR"}) {
    // The message names the path in its real case, although the call was given the upper-case
    // directory.
    EXPECT_NE(logged.find("? 12:00.00  Unable to create semaphore '" + d.dir.Path(name) +
                          "': the name is taken by a link or a special file\r\n"),
              std::string::npos)
        << logged;
  }
  EXPECT_EQ(logged.find("ZPSHELL"), std::string::npos);
  // Tried again on every pass, it is reported once a run.
  CreateSemaphore(l.log, d.up + "ZPALIVE.MGR");
  std::string again = d.dir.Read("zpmgr.log");
  EXPECT_EQ(again, logged);
}

TEST(DeleteSemaphore, DeletesEveryOrdinaryMatch) {
  SemaphoreDir d;
  LogAndClock l;
  // An empty name and, below, a missing directory are accepted quietly: there is nothing to
  // delete.
  DeleteSemaphore(l.log, "");
  DeleteSemaphore(l.log, d.up + "*.*");
  // Even *.* leaves the hidden file and the directory alone.
  EXPECT_EQ(d.dir.List(), (std::vector<std::string>{".hidden.mgr", "folder.mgr"}));
  DeleteSemaphore(l.log, "/NO/SUCH/DIRECTORY/*.*");
}

TEST(FileQueries, StampSizeFirstMatchAndNewest) {
  SemaphoreDir d;
  d.dir.Write("b.pkt", "12345");
  d.dir.Write("a.pkt", "1");
  d.dir.Write("c.pkt", "");
  d.dir.SetTime("a.pkt", 1700000000);
  d.dir.SetTime("b.pkt", 1700000100);  // the newest, neither first nor last by name
  d.dir.SetTime("c.pkt", 1699999000);
  // NewestFile gives the bare name, while FirstMatch gives the name with the directory as the
  // caller wrote it. The first match is a.pkt, although b.pkt is newer and was created earlier.
  EXPECT_EQ(NewestFile(d.up + "*.PKT"), "b.pkt");
  EXPECT_EQ(FirstMatch(d.up + "*.PKT"), d.up + "a.pkt");
  EXPECT_EQ(FileSize(d.up + "B.PKT"), 5);
  EXPECT_EQ(static_cast<uint32_t>(FileStamp(d.up + "A.PKT")), DosStampOfUnix(1700000000));
  EXPECT_EQ(FileStampNs(d.up + "A.PKT"), 1700000000LL * 1000000000LL);

  EXPECT_EQ(NewestFile(d.up + "*.MGR"), "");  // the hidden file and the folder do not count
  EXPECT_EQ(FirstMatch(d.up + "*.XYZ"), "");
  // A missing file has size -1 because 0 is the size of an empty file. The stamps use 0 for
  // missing.
  EXPECT_EQ(FileSize(d.up + "*.XYZ"), -1);
  EXPECT_EQ(FileStamp(d.up + "*.XYZ"), 0);
  EXPECT_EQ(FileStampNs(d.up + "*.XYZ"), 0);
}

TEST(ProgramExists, ErrorlevelsFilesAndThePath) {
  TempDir dir;
  dir.Write("bin/tosser", "#!/bin/sh\n");
  dir.Write("work/local.bat", "");
  dir.MakeDir("bin/folder.exe");
  // The first directory of PATH does not exist, so the search has to go on past it.
  ScopedEnv path("PATH", "/no/such/dir:" + dir.Path("bin"));
  ScopedCwd cwd(dir.Path("work"));
  std::string found;

  // A question mark with a short number is an errorlevel and not a file, so it is accepted with no
  // path. Further down, four digits or none are refused.
  EXPECT_TRUE(ProgramExists("?12", &found));
  EXPECT_EQ(found, "");
  EXPECT_TRUE(ProgramExists(dir.Path("bin/tosser") + " -toss", &found));
  // The arguments after the blank are cut off. The directory comes back in upper case, the file
  // name as it is on disk.
  EXPECT_EQ(found, UpperAscii(dir.Path("bin")) + "/tosser");
  // Nothing is found at the DOS path itself, so its directory is dropped and TOSSER is looked for
  // along PATH.
  EXPECT_TRUE(ProgramExists("C:\\UTIL\\TOSSER", &found));
  EXPECT_TRUE(ProgramExists("TOSSER", &found));
  EXPECT_EQ(found, dir.Path("bin") + "/tosser");
  EXPECT_TRUE(ProgramExists("\\SOMEWHERE\\ELSE\\LOCAL.BAT", &found));
  // A match in the current directory is returned as a bare name.
  EXPECT_EQ(found, "local.bat");

  EXPECT_FALSE(ProgramExists("?1234"));
  EXPECT_FALSE(ProgramExists("?"));
  EXPECT_FALSE(ProgramExists(""));
  EXPECT_FALSE(ProgramExists(" TOSSER"));
  EXPECT_FALSE(ProgramExists("FOLDER.EXE"));
  EXPECT_FALSE(ProgramExists("MISSING.EXE", &found));
  // The variable still held "local.bat", so the empty text shows that a failed search clears it.
  EXPECT_EQ(found, "");
}

}  // namespace
}  // namespace zpm
