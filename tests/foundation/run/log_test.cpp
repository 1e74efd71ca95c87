/*
 * Checks the log through its two outputs, the lines a recording window receives and the bytes left
 * in the file. Except for the test without a log file, each test starts from LogFixture, which
 * ties a fixed clock, the window and a file in a temporary directory to one Log. It then opens the
 * log, writes, and compares whole texts, so that a changed space or line end shows. The last tests
 * put the file out of reach by a lock in a child process, a size limit or a special file. A
 * refused open returns false with a message in the window, while a failed write throws.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "foundation/run/log.h"
#include "foundation/run/semaphores.h"
#include "platform/files/dos_file.h"
#include "platform/process/run_time_error.h"
#include "platform/terminal/cp437.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_log_window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_fifo.h"

namespace zpm {
namespace {

using test::FakeClock;
using test::RecordingLogWindow;
using test::ScopedEnv;
using test::TempDir;

constexpr uint16_t kAll = 1u << kLogAllBit;

// The order of the members matters: log is built from clock and window, and name from dir, so
// those must be declared first. The clock stands at 14:05:09, which is where the "14:05" and
// "14:05.09" in the expected lines come from.
struct LogFixture {
  TempDir dir;
  FakeClock clock{2026, 12, 22, 14, 5, 9};
  RecordingLogWindow window;
  Log log{clock, window};
  std::string name = dir.Path("zpmgr.log");

  explicit LogFixture(uint16_t options = kAll) { log.Configure(name, options); }
  // A missing file and an empty one both give "", so a test that must tell them apart has to look
  // at the directory.
  std::string Text() const { return dir.Exists("zpmgr.log") ? dir.Read("zpmgr.log") : ""; }
};

// An option bit lets through the lines of its own character: '?' needs bit 1 and is dropped with
// bit 0 alone, while '!' needs bit 0. With no bits set ':' is dropped, but a blank, the debugging
// character and the unlisted 'x' are still written, so a character without an option is kept.
TEST(Log, FiltersLinesByTheLogOptions) {
  struct Case {
    char log_char;
    uint16_t options;
    bool written;
  };
  const Case cases[] = {
      {'?', 1u << 0, false},       {'?', 1u << 1, true}, {'?', kAll, true},
      {'!', 1u << 0, true},        {'~', 1u << 9, true}, {'~', 1u << 8, false},
      {'#', 1u << 8, true},        {':', 0, false},      {' ', 0, true},
      {log_char::kDebug, 0, true}, {'x', 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.log_char) + " options " + std::to_string(c.options));
    // Each row gets a new fixture, so the window and the file hold at most the line of that row.
    LogFixture f(c.options);
    ASSERT_TRUE(f.log.OpenLog("ZPMGR", false));
    f.log.WriteStatus(c.log_char, "text");
    EXPECT_EQ(f.window.lines.size(), 1u);  // the window always shows it
    // The log was opened without a separator, so any text in the file must be the line just
    // written.
    EXPECT_EQ(f.Text().empty(), !c.written);
  }
}

// WriteStatus goes to the window and the file, WriteLog to the file alone. The screen line has
// hours and minutes and one blank before the text; the file line adds the seconds and a second
// blank. Environment macros in the text are replaced before it is written.
TEST(Log, LineLayoutOnScreenAndInTheFile) {
  LogFixture f;
  ScopedEnv var("ZPM_LOG_TEST", "node1");
  ASSERT_TRUE(f.log.OpenLog("ZPMGR", false));
  std::string long_text(100, 'x');
  f.log.WriteStatus(' ', "Waiting for new mail or files");
  f.log.WriteStatus('+', long_text);
  f.log.WriteLog('-', "Task $[ZPM_LOG_TEST] only in the file");
  EXPECT_EQ(f.window.lines, (std::vector<std::string>{"  14:05 Waiting for new mail or files",
                                                      "+ 14:05 " + long_text}));
  EXPECT_EQ(f.Text(),
            "  14:05.09  Waiting for new mail or files\r\n"
            "+ 14:05.09  " +
                long_text +
                "\r\n"
                "- 14:05.09  Task node1 only in the file\r\n");
}

// The window receives the bytes unchanged and only the file is converted. Byte 81h becomes U+00FC,
// and C0h becomes U+2514. The third row mixes both encodings in one text: its C0h is converted
// while the pair C3h BCh, already valid UTF-8, is kept.
TEST(Log, TheFileIsUtf8TextAndReadsBackAsTheScreenShowsIt) {
  struct Case {
    const char* shown;    // the text as the screen shows it, code page 437
    const char* in_file;  // its line in the file
  };
  const Case cases[] = {
      {"\xC0"
       "Executing 'TOSS.BAT'",
       "\u2514Executing 'TOSS.BAT'"},  // the sub-step character
      {"Caller J\x81rgen M\x81ller", "Caller J\u00FCrgen M\u00FCller"},
      {"\xC0Unable to open '/srv/j\xC3\xBCrgen/in'", "\u2514Unable to open '/srv/j\u00FCrgen/in'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_file);
    LogFixture f;
    ASSERT_TRUE(f.log.OpenLog("ZPMGR", false));
    f.log.WriteStatus('+', c.shown);
    EXPECT_EQ(f.window.lines, std::vector<std::string>{std::string("+ 14:05 ") + c.shown});
    EXPECT_EQ(f.Text(), std::string("+ 14:05.09  ") + c.in_file + "\r\n");
  }
  // A host path already in UTF-8 is kept, not encoded twice; on reading back it becomes
  // the character the screen has for it.
  EXPECT_EQ(Utf8TextToCp437("+ 14:05.09  \u2514Unable to open '/srv/j\u00FCrgen/in'\r\n"),
            "+ 14:05.09  \xC0Unable to open '/srv/j\x81rgen/in'\r\n");
}

TEST(Log, ControlCharactersInATextAreShownAsEscapes) {
  LogFixture f;
  ScopedEnv var("ZPM_LOG_TEST", "a\rb");
  ASSERT_TRUE(f.log.OpenLog("ZPMGR", false));
  // A name with no control character (CP437 letters above 7Fh included) stays as it is.
  f.log.WriteStatus('*', "Mail packet found: 'M\x81LLER.PKT'");
  // A line end inside a name must not start a new line in the log, or the rest of the name would
  // look like an entry of its own. Each control byte turns into four visible characters, so CR LF
  // becomes \x0D\x0A.
  f.log.WriteStatus('*', "Mail packet found: 'X\x1b]0;t\x07\r\n! 00:00.00  forged.PKT'");
  // The CR arrives only through the variable's value, so escaping has to come after macros are
  // expanded.
  f.log.WriteLog(' ', "$[ZPM_LOG_TEST]");
  EXPECT_EQ(f.window.lines,
            (std::vector<std::string>{"* 14:05 Mail packet found: 'M\x81LLER.PKT'",
                                      "* 14:05 Mail packet found: "
                                      "'X\\x1B]0;t\\x07\\x0D\\x0A! 00:00.00  forged.PKT'"}));
  EXPECT_EQ(f.Text(),
            "* 14:05.09  Mail packet found: 'M\xC3\xBCLLER.PKT'\r\n"
            "* 14:05.09  Mail packet found: 'X\\x1B]0;t\\x07\\x0D\\x0A! 00:00.00  forged.PKT'\r\n"
            "  14:05.09  a\\x0Db\r\n");
}

TEST(Log, NoLogFileKeepsTheWindowWorking) {
  TempDir dir;
  FakeClock clock;
  RecordingLogWindow window;
  Log log(clock, window);
  // An empty file name means logging to the window only. Opening, closing and reopening still
  // succeed, so callers need no special case.
  log.Configure("", kAll);
  EXPECT_TRUE(log.OpenLog("ZPMGR", true));
  log.WriteStatus('!', "shown");
  log.CloseLog();
  EXPECT_TRUE(log.ReopenLog());
  EXPECT_EQ(window.lines.size(), 1u);
  EXPECT_TRUE(dir.List().empty());
}

TEST(Log, SeparatorAndTheSizeChangedRule) {
  LogFixture f;
  f.dir.Write("zpmgr.log", "old\r\n");
  ASSERT_TRUE(f.log.OpenLog("ZPMGR", true));
  const std::string separator = "\r\n----------  Tue 22 Dec 26, ZPMGR 1.00.SW\r\n";
  EXPECT_EQ(f.Text(), "old\r\n" + separator);

  // Nobody wrote while the log was closed: no separator.
  f.log.CloseLog();
  EXPECT_FALSE(f.log.is_open());
  ASSERT_TRUE(f.log.ReopenLog());
  f.log.WriteLog(' ', "a");
  EXPECT_EQ(f.Text(), "old\r\n" + separator + "  14:05.09  a\r\n");

  // Our own line written while closed does not count as a change either.
  f.log.CloseLog();
  // A line written while the log is closed still reaches the file, and it counts as the log's own
  // when the log is reopened.
  f.log.WriteLog(' ', "b");
  ASSERT_TRUE(f.log.ReopenLog());
  EXPECT_EQ(f.Text(), "old\r\n" + separator + "  14:05.09  a\r\n  14:05.09  b\r\n");

  // A child program wrote to the log: the separator marks the place.
  f.log.CloseLog();
  // The argument is evaluated before Write runs, so the old contents are read first and come back
  // with seven bytes more, as if another program had appended to them.
  f.dir.Write("zpmgr.log", f.Text() + "child\r\n");
  ASSERT_TRUE(f.log.ReopenLog());
  EXPECT_EQ(f.Text(),
            "old\r\n" + separator + "  14:05.09  a\r\n  14:05.09  b\r\nchild\r\n" + separator);
}

TEST(Log, DebugLinesGoToTheFileOnlyWhenTheSwitchesAreOn) {
  // With no log options set, any text in the file is there because of the debug switches alone.
  LogFixture f(0);
  ASSERT_TRUE(f.log.OpenLog("ZPMGR", false));
  std::string semaphore = f.dir.Path("ZPALIVE.MGR");
  CreateSemaphore(f.log, semaphore);
  f.log.Debug("quiet");
  f.log.SDebug("quiet");
  EXPECT_EQ(f.Text(), "");

  f.log.SetDebug(true, true);
  // The semaphore already exists from the silent call above, yet the same "Creating" line is
  // logged, so the line does not prove that a new file was made.
  CreateSemaphore(f.log, semaphore);
  DeleteSemaphore(f.log, semaphore);
  f.log.SDebug("Searching for 'X'");
  // The file holds the glyph of the debugging character FEh.
  EXPECT_EQ(f.Text(), "\u25A0 14:05.09  [Debug] Creating semaphore '" + semaphore +
                          "'\r\n"
                          "\u25A0 14:05.09  [Debug] Deleting '" +
                          semaphore +
                          "'\r\n"
                          "\u25A0 14:05.09  [sDebug] Searching for 'X'\r\n");
  EXPECT_TRUE(f.window.lines.empty());
}

// Runs a child process that holds the file with a shared lock until told to go.
class LockHolder {
 public:
  // Two pipes keep the processes in step. The child opens the file, reports 'y' or 'n' through
  // ready_ and then blocks on release_. The constructor returns only after that report, so the
  // lock is in place before the test tries to open the log.
  explicit LockHolder(const std::string& path) {
    EXPECT_EQ(pipe(ready_), 0);
    EXPECT_EQ(pipe(release_), 0);
    pid_ = fork();
    if (pid_ == 0) {
      DosFile held = DosFile::Open(path, Access::kRead, Share::kDenyWrite);
      char c = held.is_open() ? 'y' : 'n';
      if (write(ready_[1], &c, 1) != 1) _exit(2);
      if (read(release_[0], &c, 1) < 0) _exit(2);
      // Ending with _exit skips the exit handlers and buffered output copied from the parent by
      // the fork. The end of the process also gives up its hold on the file.
      _exit(0);
    }
    char c = 0;
    EXPECT_EQ(read(ready_[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
  }
  ~LockHolder() { Release(); }
  void Release() {
    // A test may release the lock itself before the destructor does so again; pid_ is -1 by then
    // and the second call does nothing.
    if (pid_ <= 0) return;
    char c = 'x';
    EXPECT_EQ(write(release_[1], &c, 1), 1);
    int status = 0;
    // Waiting for the child makes sure that its file is closed. Without it, an open right after
    // Release could still meet the lock.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) close(fd);
  }

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
};

TEST(Log, ALogHeldByAnotherProgramCannotBeOpened) {
  LogFixture f;
  f.dir.Write("zpmgr.log", "kept\r\n");
  LockHolder holder(f.name);
  // A separator is asked for here, so the unchanged text checked below shows that the refusal
  // comes before anything is written.
  EXPECT_FALSE(f.log.OpenLog("ZPMGR", true));
  EXPECT_EQ(f.window.messages,
            std::vector<std::string>{"Unable to create '" + f.name + "': Access denied"});
  EXPECT_FALSE(f.log.is_open());
  EXPECT_EQ(f.Text(), "kept\r\n");  // neither truncated nor written

  holder.Release();
  EXPECT_TRUE(f.log.OpenLog("ZPMGR", false));
  f.log.WriteLog(' ', "free again");
  EXPECT_EQ(f.Text(), "kept\r\n  14:05.09  free again\r\n");
}

TEST(Log, AFailedWriteIsARunTimeError) {
  LogFixture f;
  f.log.Configure(f.name, kAll);
  ASSERT_TRUE(f.log.OpenLog("ZPMGR", false));
  // A file that may grow no further: the disk is full as far as the log can tell.
  signal(SIGXFSZ, SIG_IGN);
  // Growing a file past the limit raises SIGXFSZ, which by default ends the process. With the
  // signal ignored, the write fails with an error instead, and the log can act on it.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit none = old;
  // Only the soft limit is lowered. The hard limit stays, so an ordinary user can set the old
  // value again.
  none.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &none);
  int code = 0;
  try {
    f.log.WriteLog(' ', "no room");
  } catch (const RunTimeError& error) {
    code = error.code();
  }
  // The limit applies to the whole process, so it is lifted before the checks, whose output may
  // itself go to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(code, 101);
  EXPECT_FALSE(f.log.is_open());
}

TEST(Log, ADeviceOrFifoIsNoLogFile) {
  LogFixture f;
  test::TestFifo fifo(f.dir.Path("fifo"));
  ASSERT_TRUE(fifo.ok());
  // Opening a FIFO for writing can block until a reader comes, hence the time limit around the
  // call. /dev/full opens normally and fails on writes, so it has to be refused for being a device
  // when the log is opened.
  for (std::string name : {fifo.path(), std::string("/dev/full")}) {
    f.log.Configure(name, kAll);
    EXPECT_TRUE(fifo.FinishesInTime([&] { EXPECT_FALSE(f.log.OpenLog("ZPMGR", false)); }));
    EXPECT_EQ(f.window.messages.back(), "Unable to create '" + name + "': Access denied");
  }
}

}  // namespace
}  // namespace zpm
