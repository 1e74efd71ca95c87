// DOS names on the host file system: case-insensitive look-up, separators, drive
// letters, wildcards, attributes, time stamps and sharing modes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <tuple>

#include "platform/files/directory_cache.h"
#include "platform/files/disk.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"
#include "platform/files/file_operations.h"
#include "platform/process/child_process.h"
#include "platform/process/clock.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::LockHolder;
using test::ScopedEnv;
using test::TempDir;

std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::vector<std::string> Names(const std::vector<FoundFile>& found) {
  std::vector<std::string> names;
  for (const FoundFile& f : found) names.push_back(f.name);
  return names;
}

TEST(HostPath, FindsLowerCaseFilesThroughUpperCaseNamesWithEitherSeparator) {
  TempDir dir;
  dir.Write("fido/in/0000abcd.pkt", "x");
  std::string expected = dir.Path("fido/in/0000abcd.pkt");
  EXPECT_EQ(HostPath(UpperAscii(dir.Path("FIDO/IN/0000ABCD.PKT"))), expected);
  EXPECT_EQ(HostPath(Backslashed(UpperAscii(dir.Path("fido/in/0000abcd.pkt")))), expected);
  EXPECT_EQ(HostPath(UpperAscii(dir.path()) + "\\FIDO/IN\\0000ABCD.PKT"), expected);
  // A trailing separator stays, so directory names can be joined.
  EXPECT_EQ(HostPath(UpperAscii(dir.Path("FIDO\\IN\\"))), dir.Path("fido/in/"));
}

// ".." stops at the directory of a drive, as it did at a DOS drive's root; under
// ZPM_ROOT no name without a drive, absolute or relative, leaves the root.
TEST(HostPath, DotDotStopsAtTheDriveAndTheRoot) {
  TempDir dir;
  dir.MakeDir("c/fido");
  dir.MakeDir("root/work");
  ScopedEnv drive("ZPM_DRIVE_C", dir.Path("c"));
  EXPECT_EQ(HostPath("C:\\..\\..\\ETC\\PASSWD"), dir.Path("c/ETC/PASSWD"));
  EXPECT_EQ(HostPath("C:\\FIDO\\..\\FIDO\\IN"), dir.Path("c/fido/IN"));
  EXPECT_EQ(HostPath("a\\..\\..\\b"), "../b");  // relative: the current directory decides

  ScopedEnv root("ZPM_ROOT", dir.Path("root"));
  test::ScopedCwd cwd(dir.Path("root/work"));
  EXPECT_EQ(HostPath("\\ETC\\PASSWD"), dir.Path("root/ETC/PASSWD"));
  EXPECT_EQ(HostPath("/../../etc"), dir.Path("root/etc"));
  EXPECT_EQ(HostPath("..\\..\\..\\etc"), dir.Path("root/etc"));
  EXPECT_EQ(HostPath("D:\\X"), dir.Path("root/X"));  // an unmapped drive
  EXPECT_EQ(DriveDirectory('D'), dir.Path("root"));
  // A host path this program built inside the root stays as it is.
  EXPECT_EQ(HostPath(dir.Path("root/work")), dir.Path("root/work"));
}

// A NUL ends a name: the parts of a name and the file the host opens must agree, or
// a directory "X" is found as the file "X<NUL>.\ZPSLEEP.MGR".
TEST(HostPath, ANulEndsTheName) {
  TempDir dir;
  dir.MakeDir("sem");
  std::string hostile = Backslashed(dir.Path("sem")) + std::string("\0.\\ZPSLEEP.MGR", 15);
  EXPECT_EQ(HostPath(hostile), dir.Path("sem"));
  EXPECT_EQ(SplitPath(hostile).name, "sem");
  EXPECT_FALSE(FindFirst(hostile, attr::kNormal).has_value());
}

TEST(HostPath, PrefersTheExactNameThenTheFirstInNameOrder) {
  TempDir dir;
  for (const char* name : {"foo", "Foo", "FOO"}) dir.Write(name, name);
  EXPECT_EQ(HostPath(dir.Path("Foo")), dir.Path("Foo"));
  EXPECT_EQ(HostPath(dir.Path("foo")), dir.Path("foo"));
  EXPECT_EQ(HostPath(dir.Path("fOO")), dir.Path("FOO"));  // "FOO" < "Foo" < "foo"
}

TEST(HostPath, KeepsUnmatchedNamesAsWritten) {
  TempDir dir;
  dir.MakeDir("out");
  EXPECT_EQ(HostPath(UpperAscii(dir.path()) + "\\OUT\\NEW.PKT"), dir.Path("out/NEW.PKT"));
  EXPECT_EQ(HostPath(UpperAscii(dir.path()) + "\\NONE\\OUT"), dir.Path("NONE/OUT"));
  EXPECT_EQ(HostPath("REL\\NAME.TXT"), "REL/NAME.TXT");
}

TEST(HostPath, MapsDriveLettersThroughTheEnvironment) {
  TempDir dir;
  dir.Write("fido/bbs/users.bbs", "u");
  ScopedEnv drive("ZPM_DRIVE_Q", dir.path());
  ScopedEnv unmapped("ZPM_DRIVE_R", "");
  EXPECT_EQ(HostPath("Q:\\FIDO\\BBS\\USERS.BBS"), dir.Path("fido/bbs/users.bbs"));
  EXPECT_EQ(HostPath("q:/fido/BBS/Users.Bbs"), dir.Path("fido/bbs/users.bbs"));
  EXPECT_EQ(HostPath("Q:FIDO"), dir.Path("fido"));
  EXPECT_TRUE(DriveExists('q'));
  EXPECT_GE(DriveFreeBytes('Q'), 0);
  // Unmapped letters and rooted names without a drive start at /.
  EXPECT_EQ(HostPath("R:\\"), "/");
  EXPECT_EQ(HostPath("\\"), "/");
  EXPECT_EQ(HostPath(Backslashed(UpperAscii(dir.path()))), dir.path());
  {
    ScopedEnv missing("ZPM_DRIVE_Q", dir.Path("nowhere"));
    EXPECT_FALSE(DriveExists('Q'));
    EXPECT_EQ(DriveFreeBytes('Q'), -1);
  }
  EXPECT_FALSE(DriveDirectory('1').has_value());
}

TEST(MatchesWildcard, FollowsDosRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.PKT", "0000abcd.pkt", true},
      {"*.PKT", "0000ABCD.PK", false},
      {"*.PKT", "PKT", false},
      {"*.PKT", "a.b.pkt", true},  // split at the last dot
      {"X???????.?0A", "X1234567.80A", true},
      {"X???????.?0A", "X123.80A", true},  // ? also matches the end of the part
      {"X???????.?0A", "X12345678.80A", false},
      {"X???????.?0A", "X1234567.80B", false},
      {"X???????.?0A", "Y1234567.80A", false},
      {"*.??C", "FILE.TIC", true},
      {"*.??C", "FILE.C", false},
      {"*.??C", "FILE.TICK", false},
      {"ZPMGRXIT.???", "ZPMGRXIT.5", true},
      {"ZPMGRXIT.???", "zpmgrxit.255", true},
      {"ZPMGRXIT.???", "ZPMGRXIT.1000", false},
      {"ZPMGRXIT.???", "ZPMGRXIT", true},
      {"*.MO?", "00AB12CD.MO0", true},
      {"*.MO?", "00AB12CD.MO", true},
      {"*.MO?", "00AB12CD.TU0", false},
      {"ZPMGRXIT", "ZPMGRXIT.5", false},  // no dot: only names without extension
      {"*", "NOEXT", true},
      {"*", "FILE.EXT", false},
      {"*.*", "NOEXT", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
  }
}

TEST(FindFiles, SeesOnlyOrdinaryFilesUnlessAskedAndReturnsNameOrder) {
  TempDir dir;
  for (const char* name : {"b.pkt", "A.PKT", ".hidden.pkt", "c.txt"}) dir.Write(name, "x");
  dir.MakeDir("dir.pkt");
  std::string spec = UpperAscii(dir.path()) + "\\*.PKT";
  EXPECT_EQ(Names(FindFiles(spec, attr::kNormal)), (std::vector<std::string>{"A.PKT", "b.pkt"}));
  EXPECT_EQ(Names(FindFiles(spec, attr::kNormal | attr::kDirectory)),
            (std::vector<std::string>{"A.PKT", "b.pkt", "dir.pkt"}));
  EXPECT_EQ(Names(FindFiles(spec, attr::kNormal | attr::kHidden)),
            (std::vector<std::string>{".hidden.pkt", "A.PKT", "b.pkt"}));
  // A plain name that is a directory or a hidden file is no ordinary file either.
  EXPECT_FALSE(FindFirst(UpperAscii(dir.Path("DIR.PKT")), attr::kNormal));
  EXPECT_FALSE(FindFirst(dir.Path(".hidden.pkt"), attr::kNormal));
  auto plain = FindFirst(UpperAscii(dir.Path("B.PKT")), attr::kNormal);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->host_path, dir.Path("b.pkt"));
  EXPECT_EQ(plain->attributes, attr::kArchive);
  EXPECT_TRUE(FindFiles(UpperAscii(dir.Path("NONE\\*.*")), attr::kNormal).empty());
}

TEST(DosTime, StampsRoundTripThroughTheFileSystem) {
  TempDir dir;
  dir.Write("stamp.now", "");
  LocalTime when{2024, 5, 17, 13, 45, 31, 0, 5};
  ASSERT_TRUE(SetHostFileTime(dir.Path("stamp.now").c_str(), ToUnixTime(when)));
  auto found = FindFirst(UpperAscii(dir.Path("STAMP.NOW")), attr::kNormal);
  ASSERT_TRUE(found);
  LocalTime even = when;
  even.second = 30;  // two-second resolution
  EXPECT_EQ(found->stamp, PackDosTime(even));
  LocalTime back = UnpackDosTime(found->stamp);
  EXPECT_EQ(std::tie(back.year, back.month, back.day, back.hour, back.minute, back.second),
            std::tie(even.year, even.month, even.day, even.hour, even.minute, even.second));
  EXPECT_EQ(found->mtime_ns / 1000000000, ToUnixTime(when));

  // Before 1980 counts as 1 January 1980 00:00.
  ASSERT_TRUE(SetHostFileTime(dir.Path("stamp.now").c_str(), ToUnixTime({1975, 3, 1})));
  EXPECT_EQ(FindFirst(dir.Path("stamp.now"), attr::kNormal)->stamp, PackDosTime({1980, 1, 1}));
}

TEST(DosFile, ALockHeldByAnotherProcessIsASharingViolation) {
  TempDir dir;
  dir.Write("semafore.mgr", "data");
  std::string name = UpperAscii(dir.Path("SEMAFORE.MGR"));
  {
    LockHolder holder(name, Access::kReadWrite, Share::kExclusive);
    ASSERT_TRUE(holder.opened());
    for (int attempt = 0; attempt < 20; ++attempt) {
      int error = 0;
      EXPECT_FALSE(DosFile::Open(name, Access::kRead, Share::kDenyWrite, &error).is_open());
      EXPECT_EQ(error, dos_error::kSharingViolation);
    }
    // Deny-none takes no lock and is never held up.
    EXPECT_TRUE(DosFile::Open(name, Access::kRead, Share::kDenyNone).is_open());
  }
  {
    LockHolder reader(name, Access::kRead, Share::kDenyWrite);
    ASSERT_TRUE(reader.opened());
    EXPECT_TRUE(DosFile::Open(name, Access::kRead, Share::kDenyWrite).is_open());
    int error = 0;
    EXPECT_FALSE(DosFile::Open(name, Access::kReadWrite, Share::kDenyWrite, &error).is_open());
    EXPECT_EQ(error, dos_error::kSharingViolation);
  }
  EXPECT_TRUE(DosFile::Open(name, Access::kReadWrite, Share::kExclusive).is_open());
}

TEST(DosFile, MissingFilesAndPathsGiveTheirDosErrors) {
  TempDir dir;
  int error = 0;
  EXPECT_FALSE(
      DosFile::Open(dir.Path("NONE.TXT"), Access::kRead, Share::kDenyNone, &error).is_open());
  EXPECT_EQ(error, dos_error::kFileNotFound);
  EXPECT_FALSE(
      DosFile::Open(dir.Path("NODIR/NONE.TXT"), Access::kRead, Share::kDenyNone, &error).is_open());
  EXPECT_EQ(error, dos_error::kPathNotFound);
}

TEST(DosFile, CreateFileAtomicallyNeverReplacesAnExistingFile) {
  TempDir dir;
  dir.Write("1.MSG", "theirs");
  std::vector<uint8_t> ours = {'o', 'u', 'r', 's'};
  int error = 0;
  EXPECT_FALSE(CreateFileAtomically(dir.Path("1.MSG"), ours, &error));
  EXPECT_EQ(error, dos_error::kFileExists);
  EXPECT_EQ(dir.Read("1.MSG"), "theirs");
  EXPECT_TRUE(CreateFileAtomically(dir.Path("2.MSG"), ours, &error));
  EXPECT_EQ(dir.Read("2.MSG"), "ours");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"1.MSG", "2.MSG"}));  // no temporary left
}

// The listings the path layer keeps between look-ups must never hide a change: each
// step changes the directory and looks the name up again at once - its host name,
// whether it exists, and a wildcard search - first with a directory that had not
// changed for a long time (a listing the cache trusts), then within the same second
// as the previous change.
TEST(HostPathListings, SeeEveryChangeBetweenTwoLookUps) {
  struct Step {
    const char* change;  // "+name" creates, "-name" deletes, "old>new" renames
    const char* expected;
    const char* matches;  // of POLL.*, in name order
  };
  const Step steps[] = {
      {"", "POLL.SEM", ""},  // absent: kept as written
      {"+poll.sem", "poll.sem", "poll.sem"},
      {"poll.sem>Poll.Sem", "Poll.Sem", "Poll.Sem"},
      {"+POLL.SEM", "POLL.SEM", "POLL.SEM Poll.Sem"},  // the exact name wins
      {"-POLL.SEM", "Poll.Sem", "Poll.Sem"},
      {"-Poll.Sem", "POLL.SEM", ""},
      {"+PoLL.sem", "PoLL.sem", "PoLL.sem"},
      {"PoLL.sem>other", "POLL.SEM", ""},
  };
  for (bool aged : {true, false}) {
    TempDir dir;
    dir.MakeDir("sem");
    std::time_t old = std::time(nullptr) - 3600;
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.change) + (aged ? " (aged directory)" : ""));
      std::string change = step.change;
      size_t arrow = change.find('>');
      if (arrow != std::string::npos) {
        ASSERT_EQ(std::rename(dir.Path("sem/" + change.substr(0, arrow)).c_str(),
                              dir.Path("sem/" + change.substr(arrow + 1)).c_str()),
                  0);
      } else if (!change.empty() && change[0] == '+') {
        dir.Write("sem/" + change.substr(1), "");
      } else if (!change.empty()) {
        ASSERT_EQ(std::remove(dir.Path("sem/" + change.substr(1)).c_str()), 0);
      }
      std::string spec = UpperAscii(dir.Path("sem/POLL.SEM"));
      bool exists = *step.matches != '\0';
      // Twice, so the second look-up runs on what the first one listed.
      for (int look = 0; look < 2; ++look) {
        EXPECT_EQ(HostPath(dir.Path("sem/POLL.SEM")), dir.Path("sem/") + step.expected);
        EXPECT_EQ(ExistingHostPath(spec).has_value(), exists);
        std::string matches;
        for (const FoundFile& f : FindFiles(UpperAscii(dir.Path("sem/POLL.*")), attr::kNormal)) {
          matches += (matches.empty() ? "" : " ") + f.name;
        }
        EXPECT_EQ(matches, step.matches);
      }
      if (aged) dir.SetTime("sem", --old);
    }
  }
}

// A coarse clock can leave a directory's time as it was across a change: a listing
// taken within one tick of the file system's clock after the directory's last change
// is never used again, even when the directory's stamp still reads the same
// afterwards. The directory's time is set to this moment, so the listing is taken
// well within the tick (2 s, or 50 ms on the kernel-stamped disk of the tests).
// The same holds within a pass, which trusts only listings that proved themselves.
TEST(HostPathListings, AListingOfAYoungDirectoryIsNotTrusted) {
  for (bool in_pass : {false, true}) {
    SCOPED_TRACE(in_pass ? "within a pass" : "outside a pass");
    std::optional<DirectoryPass> pass;
    if (in_pass) pass.emplace();
    TempDir dir;
    dir.Write("sem/OTHER.SEM", "");
    auto stamp_now = [&](const timespec& when) {
      const timespec times[2] = {when, when};
      ASSERT_EQ(utimensat(AT_FDCWD, dir.Path("sem").c_str(), times, 0), 0);
    };
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    stamp_now(now);
    std::string spec = UpperAscii(dir.Path("sem/NEW.SEM"));
    EXPECT_FALSE(ExistingHostPath(spec));
    EXPECT_TRUE(FindFiles(UpperAscii(dir.Path("sem/NEW.*")), attr::kNormal).empty());
    dir.Write("sem/new.sem", "");
    stamp_now(now);  // the stamp the listing was taken under, once more
    EXPECT_EQ(ExistingHostPath(spec), dir.Path("sem/new.sem"));
    EXPECT_EQ(FindFiles(UpperAscii(dir.Path("sem/NEW.*")), attr::kNormal).size(), 1u);
  }
}

// Within a pass a listing is trusted without looking at its directory again, so a
// file another program creates meanwhile shows at the next pass; whatever this
// process changes through platform, or a child it ran, shows at once.
TEST(HostPathListings, APassSeesItsOwnChangesAtOnceAndOthersAtTheNextPass) {
  struct Case {
    const char* what;
    const char* before;  // present when the pass starts, "" for none
    std::function<void(const std::string& sem)> change;
    bool exists_after;
  };
  const Case cases[] = {
      {"created", "",
       [](const std::string& sem) { DosFile::Create(sem + "/NEW.SEM", Share::kDenyNone); }, true},
      {"created atomically", "",
       [](const std::string& sem) {
         CreateFileAtomically(sem + "/NEW.SEM", std::vector<uint8_t>{});
       },
       true},
      {"removed", "new.sem", [](const std::string& sem) { RemoveFile(sem + "/new.sem"); }, false},
      {"renamed away", "new.sem",
       [](const std::string& sem) { RenameFile(sem + "/new.sem", sem + "/old.sem"); }, false},
      {"made by a child", "",
       [](const std::string& sem) {
         RunChild({"/bin/sh", {"sh", "-c", "touch \"$0\"", sem + "/new.sem"}});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("sem/OTHER.SEM", "");
    if (*c.before) dir.Write(std::string("sem/") + c.before, "");
    dir.SetTime("sem", std::time(nullptr) - 3600);
    std::string spec = UpperAscii(dir.Path("sem/NEW.SEM"));
    DirectoryPass pass;
    EXPECT_EQ(ExistingHostPath(spec).has_value(), *c.before != '\0');
    c.change(dir.Path("sem"));
    EXPECT_EQ(ExistingHostPath(spec).has_value(), c.exists_after);
    EXPECT_EQ(FindFiles(UpperAscii(dir.Path("sem/NEW.*")), attr::kNormal).size(),
              c.exists_after ? 1u : 0u);
  }
  TempDir dir;
  dir.Write("sem/OTHER.SEM", "");
  dir.SetTime("sem", std::time(nullptr) - 3600);
  std::string spec = UpperAscii(dir.Path("sem/NEW.SEM"));
  {
    DirectoryPass pass;
    EXPECT_FALSE(ExistingHostPath(spec));
    int fd = ::open(dir.Path("sem/new.sem").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    dir.SetTime("sem", std::time(nullptr) - 1800);  // settled, so the next pass trusts it
    EXPECT_FALSE(ExistingHostPath(spec));           // trusted for the rest of this pass
  }
  DirectoryPass next;
  EXPECT_EQ(ExistingHostPath(spec), dir.Path("sem/new.sem"));
  // A wait within a pass (a loop waiting for a semaphore to go) sees others' changes.
  ASSERT_EQ(std::remove(dir.Path("sem/new.sem").c_str()), 0);
  EXPECT_TRUE(ExistingHostPath(spec));
  SystemClock().Sleep(1);
  EXPECT_FALSE(ExistingHostPath(spec));
}

TEST(HostPathListings, ResolveDirectoriesAgainAfterTheyAreReplaced) {
  TempDir dir;
  dir.Write("in/a/x.pkt", "");
  std::string spec = UpperAscii(dir.path()) + "\\IN\\A\\X.PKT";
  dir.SetTime("in", std::time(nullptr) - 3600);
  EXPECT_EQ(HostPath(spec), dir.Path("in/a/x.pkt"));
  // The directory is swapped for another of the same name in another case.
  ASSERT_EQ(std::rename(dir.Path("in/a").c_str(), dir.Path("in/old").c_str()), 0);
  dir.Write("in/A/X.Pkt", "");
  dir.SetTime("in", std::time(nullptr) - 3599);
  EXPECT_EQ(HostPath(spec), dir.Path("in/A/X.Pkt"));
}

}  // namespace
}  // namespace zpm
