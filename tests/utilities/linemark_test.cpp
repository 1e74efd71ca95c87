/*
 * Runs the linemark program as a child process in a fresh directory and compares its output, its
 * exit code and the bytes of the USERON.BBS it leaves. The expected file is built from records
 * laid end to end, where the entry for line n belongs in slot n. One test calls the writer
 * directly with a fake clock, so that the wait for a locked file costs no real time. The last test
 * starts many runs at once while a thread reads the file under a shared lock, to show that no
 * entry is lost or seen half written.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/records/users_online_record.h"
#include "foundation/run/version.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/child_program.h"
#include "utilities/linemark/users_online_writer.h"

namespace zpm {
namespace {

namespace f = useron_field;
using test::RunChild;
using test::TempDir;

// Each expected output below starts with this text, also when the request is refused.
const std::string kBanner = "LINEMARK - Part of ZenoPost Manager Utility Series\nVersion " +
                            std::string(kVersionText) + " - freely distributable\n\n";

// The temporary directory is the child's current directory, so a run without -File leaves its
// USERON.BBS there.
test::ChildResult Linemark(const TempDir& dir, const std::vector<std::string>& arguments) {
  return RunChild(test::UtilityPath("linemark"), arguments, dir.path());
}

// The record in slot (1-based) of a file's bytes; all zero past the end.
UsersOnlineRecord Slot(const std::vector<uint8_t>& bytes, int slot) {
  // Slot 1 starts at byte 0 and slot 3 after two whole records. A slot of 0 would wrap to a huge
  // offset, so callers start at 1.
  size_t offset = static_cast<size_t>(slot - 1) * kUsersOnlineRecordSize;
  // A slot past the end looks the same as a cleared one, so tests that care about the difference
  // check the file's size first.
  if (offset >= bytes.size()) return UsersOnlineRecord();
  // The span runs on to the end of the file; the record takes its own bytes from the front of it.
  return UsersOnlineRecord(std::span<const uint8_t>(bytes).subspan(offset));
}

// An empty slot is one equal to a record with no field set, which is all zero bytes.
bool IsZero(const UsersOnlineRecord& record) { return record == UsersOnlineRecord(); }

// The fields not named here stay zero, so comparing a slot with an Entry also shows that nothing
// else was written to it.
UsersOnlineRecord Entry(const std::string& name, uint8_t line) {
  UsersOnlineRecord record;
  record.Set(f::kUserName, name);
  record.Set(f::kLine, line);
  return record;
}

// The file has no header or separators, so joined records are a complete USERON.BBS.
std::vector<uint8_t> Concat(const std::vector<UsersOnlineRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const auto& r : records) bytes.insert(bytes.end(), r.raw().begin(), r.raw().end());
  return bytes;
}

TEST(Linemark, NoArgumentsPrintsTheUsage) {
  TempDir dir;
  auto run = Linemark(dir, {});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output,
            kBanner +
                "Usage: LINEMARK <parameters>\n"
                "       linemark <parameters>\n\nParameters:\n\n"
                "   -File:<str>     Full path to the USERON.BBS including the filename\n"
                "   -Line:<#>       Node number (1..250)\n"
                "   -Name:<str>     Use <str> as user name\n"
                "   -City:<str>     Use <str> as user location\n"
                "   -Alias:<str>    Use <str> as alias\n"
                "   -Speed:<#>      Use <#> as connect speed (0=local)\n"
                "   -Status:<#>     Node status\n"
                "   -Custom:<str>   Use <str> as node status (overrides -Status)\n"
                "   -Calls:<#>      Use <#> as number of calls\n"
                "   -h, --help      Show this text\n"
                "   --version       Show the version\n"
                "\nStatus:\n\n"
                "   0   Browsing                    4   Chatting with the sysop\n"
                "   1   File transfer               5   Answering questionnaire\n"
                "   2   Messages                    6   Chatting with other users\n"
                "   3   Using an external utility   7   New user\n"
                "\nPlease use underscores (ASCII 95) instead of spaces (ASCII 32).\n");
  // Asking for the usage must not create an empty USERON.BBS as a side effect.
  EXPECT_TRUE(dir.List().empty());
}

TEST(Linemark, NewFileGetsZeroRecordsBeforeTheLinesSlot) {
  TempDir dir;
  // Neither -File nor -Alias is given: the file gets its default name in the current directory,
  // and the handle is expected to equal the user name.
  auto run =
      Linemark(dir, {"-Line:3", "-Name:John_Doe", "-City:Smalltown", "-Speed:28800", "-Calls:17"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kBanner + "Processing 'USERON.BBS' ...\n");
  ASSERT_EQ(dir.List(), std::vector<std::string>{"USERON.BBS"});
  auto bytes = dir.ReadBytes("USERON.BBS");
  ASSERT_EQ(bytes.size(), 3 * kUsersOnlineRecordSize);
  EXPECT_TRUE(IsZero(Slot(bytes, 1)));
  EXPECT_TRUE(IsZero(Slot(bytes, 2)));
  UsersOnlineRecord expected;
  // The underscore of John_Doe is stored as a space. The whole record is compared below, so a
  // stray byte in a field that was not given would fail the test.
  expected.Set(f::kUserName, "John Doe");
  expected.Set(f::kHandle, "John Doe");
  expected.Set(f::kLine, 3);
  expected.Set(f::kSpeed, 28800);
  expected.Set(f::kLocation, "Smalltown");
  expected.Set(f::kCalls, 17);
  EXPECT_EQ(Slot(bytes, 3), expected);  // status 0, attributes, text and reserved all zero
}

TEST(Linemark, OldEntriesOfTheLineAreClearedWhereverTheyStand) {
  TempDir dir;
  // Line 3 in slot 1 and again in slot 5; line 2 in its own slot; a stray half record.
  auto bytes = Concat({Entry("Old Three", 3), Entry("Two", 2), UsersOnlineRecord(),
                       UsersOnlineRecord(), Entry("Old Again", 3)});
  // Adds 100 bytes of 0x41 behind the fifth record, too few for a sixth, to show that the search
  // for old entries stops at the last whole record.
  bytes.resize(bytes.size() + 100, 0x41);
  dir.WriteBytes("useron.bbs", bytes);
  // The first run has to clear slots 1 and 5 and fill slot 3; the second finds its line already in
  // place and must give the same file.
  for (int run = 0; run < 2; ++run) {
    auto result = Linemark(dir, {"-File:" + dir.Path("useron.bbs"), "-Line:3", "-Name:New"});
    // The path is shown in capitals, though the file on disk keeps its lower-case name.
    EXPECT_EQ(result.output,
              kBanner + "Processing '" + UpperAscii(dir.Path("useron.bbs")) + "' ...\n");
    auto after = dir.ReadBytes("useron.bbs");
    // Slot 3 lies inside the file, so nothing may be added or cut off.
    ASSERT_EQ(after.size(), bytes.size());
    EXPECT_TRUE(IsZero(Slot(after, 1)));
    EXPECT_EQ(Slot(after, 2), Entry("Two", 2));
    EXPECT_EQ(Slot(after, 3).Get(f::kUserName), "New");
    EXPECT_EQ(Slot(after, 3).Get(f::kLine), 3);
    EXPECT_TRUE(IsZero(Slot(after, 5)));
    EXPECT_EQ(after.back(), 0x41);  // the partial record is left as it was
  }
  // The existing lower-case file was used, and no second one in capitals was made beside it.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"useron.bbs"});
}

// One command line and the fields it must produce. The numeric members are as wide as the fields
// in the record, so an expected value is one that can be stored.
struct ArgumentCase {
  const char* what;
  std::vector<std::string> arguments;  // all for line 1
  std::string name, handle, location, status_text;
  uint8_t status;
  uint16_t speed, calls;
};

TEST(Linemark, ArgumentsFillTheRecord) {
  // Forty characters, longer than each field it is put in: name and handle keep 35 of them, the
  // location 25 and the status text 10.
  const std::string long35 = "A234567890123456789012345678901234567890";
  // Numbers too big for a field do not wrap: speed 115200 becomes 65535, not 49664, and status 300
  // becomes 0, not 44. A number with trailing letters, 12x, counts as 0. When a key is repeated
  // the last one wins, but only the first ten words are read: line, name and eight speeds make
  // ten, so the speed is 8 and the custom text after them is dropped.
  const ArgumentCase cases[] = {
      {"custom text forces 255",
       {"-Line:1", "-Name:Al", "-Status:2", "-Custom:In_a_door"},
       "Al",
       "Al",
       "",
       "In a door",
       255,
       0,
       0},
      {"keys in any case, both signs",
       {"/line:1", "-nAmE:al_b", "/alias:Z_Z", "-location:Big_City", "-speed:2400", "/STATUS:4"},
       "al b",
       "Z Z",
       "Big City",
       "",
       4,
       2400,
       0},
      {"words without a sign are ignored",
       {"-Line:1", "-Name:Al", "Custom:Door", "Speed:9"},
       "Al",
       "Al",
       "",
       "",
       0,
       0,
       0},
      {"alternative keys",
       {"-Node:1", "-User:Bo", "-Handle:Hb", "-City:X"},
       "Bo",
       "Hb",
       "X",
       "",
       0,
       0,
       0},
      {"eleventh word ignored",
       {"-Line:1", "-Name:Al", "-Speed:1", "-Speed:2", "-Speed:3", "-Speed:4", "-Speed:5",
        "-Speed:6", "-Speed:7", "-Speed:8", "-Custom:Late"},
       "Al",
       "Al",
       "",
       "",
       0,
       8,
       0},
      {"long values are cut",
       {"-Line:1", "-Name:" + long35, "-City:" + long35, "-Custom:" + long35},
       long35.substr(0, 35),
       long35.substr(0, 35),
       long35.substr(0, 25),
       long35.substr(0, 10),
       255,
       0,
       0},
      {"bad and oversized numbers",
       {"-Line:1", "-Name:Al", "-Speed:115200", "-Calls:12x", "-Status:300"},
       "Al",
       "Al",
       "",
       "",
       0,
       65535,
       0},
      {"unknown keys and keys without a colon",
       {"-Line:1", "-Name:Al", "-Nam:Bo", "-NameX:Cy", "-Calls", "-Calls9"},
       "Al",
       "Al",
       "",
       "",
       0,
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so no entry of an earlier case can fill a field that this one
    // leaves out.
    TempDir dir;
    auto run = Linemark(dir, c.arguments);
    EXPECT_EQ(run.exit_code, 0);
    auto bytes = dir.ReadBytes("USERON.BBS");
    ASSERT_EQ(bytes.size(), kUsersOnlineRecordSize);
    UsersOnlineRecord record = Slot(bytes, 1);
    EXPECT_EQ(record.Get(f::kUserName), c.name);
    EXPECT_EQ(record.Get(f::kHandle), c.handle);
    EXPECT_EQ(record.Get(f::kLocation), c.location);
    EXPECT_EQ(record.Get(f::kStatusText), c.status_text);
    EXPECT_EQ(record.Get(f::kStatus), c.status);
    EXPECT_EQ(record.Get(f::kSpeed), c.speed);
    EXPECT_EQ(record.Get(f::kCalls), c.calls);
    EXPECT_EQ(record.Get(f::kLine), 1);
  }
}

TEST(Linemark, LineNumbersTakeThreeCharacters) {
  const std::pair<const char*, size_t> cases[] = {
      {"-Line:2", 2}, {"-Line:0250", 25}, {"-Line:250", 250}};
  for (const auto& [argument, line] : cases) {
    SCOPED_TRACE(argument);
    TempDir dir;
    Linemark(dir, {argument, "-Name:Al"});
    auto bytes = dir.ReadBytes("USERON.BBS");
    // The size alone shows which line was understood, since a new file ends with the slot of its
    // line: 25 records for 0250.
    ASSERT_EQ(bytes.size(), line * kUsersOnlineRecordSize);
    EXPECT_EQ(Slot(bytes, static_cast<int>(line)).Get(f::kLine), line);
  }
}

TEST(Linemark, RefusedRequestsLeaveNoFile) {
  // The line number is checked before the name. Words without a sign are ignored, so Line:1 leaves
  // the number undefined, and an alias does not stand in for an empty name.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-Name:Al"}, "Node number not defined or invalid.\n"},
      {{"-Line:0", "-Name:Al"}, "Node number not defined or invalid.\n"},
      {{"-Line:x", "-Name:Al"}, "Node number not defined or invalid.\n"},
      {{"-Line:251", "-Name:Al"}, "Node number not defined or invalid.\n"},
      {{"Line:1", "Name:Al"}, "Node number not defined or invalid.\n"},
      {{"-Line:1"}, "User name not defined.\n"},
      {{"-Line:1", "-Name:", "-Alias:Al"}, "User name not defined.\n"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(message);
    TempDir dir;
    auto run = Linemark(dir, arguments);
    EXPECT_EQ(run.exit_code, 0);
    // The message follows the banner directly: a request is refused before the line that says a
    // file is being processed.
    EXPECT_EQ(run.output, kBanner + message);
    EXPECT_TRUE(dir.List().empty());
  }
}

TEST(Linemark, FileThatCannotBeCreatedIsReported) {
  TempDir dir;
  // The directory missing does not exist, and the program is expected to report that instead of
  // creating it. The exit code stays 0 even so, which means that only the output tells a caller of
  // the failure.
  std::string file = dir.Path("missing/useron.bbs");
  auto run = Linemark(dir, {"-File:" + file, "-Line:1", "-Name:Al"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, kBanner + "Processing '" + UpperAscii(file) + "' ...\n" +
                            "Unable to create '" + UpperAscii(file) + "': Access denied\n");
}

TEST(UsersOnlineWriter, WaitsForALockedFileThenGivesUp) {
  TempDir dir;
  dir.WriteBytes("USERON.BBS", Concat({Entry("Held", 1)}));
  // The exclusive lock is held by this same process, and the writer must still be kept out by it.
  DosFile holder = DosFile::Open(dir.Path("USERON.BBS"), Access::kReadWrite, Share::kExclusive);
  ASSERT_TRUE(holder.is_open());
  test::FakeClock clock;
  EXPECT_EQ(WriteUsersOnlineEntry(dir.Path("USERON.BBS"), Entry("New", 1), clock),
            UsersOnlineWrite::kCannotCreate);
  // There is a wait between attempts but none after the last, so n attempts make n - 1 waits. The
  // fake clock adds them up without sleeping.
  EXPECT_EQ(clock.slept_ms(), (kUsersOnlineLockAttempts - 1) * kUsersOnlineLockWaitMs);
  EXPECT_EQ(dir.ReadBytes("USERON.BBS"), Concat({Entry("Held", 1)}));
  // With the lock gone the same call succeeds, so the refusal above came from the lock and not
  // from the file or the entry.
  holder.Close();
  EXPECT_EQ(WriteUsersOnlineEntry(dir.Path("USERON.BBS"), Entry("New", 1), clock),
            UsersOnlineWrite::kWritten);
  EXPECT_EQ(dir.ReadBytes("USERON.BBS"), Concat({Entry("New", 1)}));
}

// Checks a snapshot taken under a shared lock: whole records only, each one either
// empty or the entry for its own slot.
void ExpectWholeRecords(const std::vector<uint8_t>& bytes) {
  // A remainder would mean that the file was seen while a record was only partly added.
  ASSERT_EQ(bytes.size() % kUsersOnlineRecordSize, 0u);
  for (size_t slot = 1; slot <= bytes.size() / kUsersOnlineRecordSize; ++slot) {
    UsersOnlineRecord record = Slot(bytes, static_cast<int>(slot));
    // An empty slot is allowed: when a higher line is written first, the slots before it stay zero
    // until their own runs get to them.
    if (IsZero(record)) continue;
    EXPECT_EQ(record.Get(f::kLine), slot);
    EXPECT_EQ(record.Get(f::kUserName), "User " + std::to_string(slot));
  }
}

// Sixteen runs for different lines at once, with a reader taking shared snapshots
// meanwhile. Races show only now and then, so the round is repeated.
void RunConcurrentRound() {
  constexpr int kRuns = 16;
  TempDir dir;
  std::string file = dir.Path("USERON.BBS");
  // Atomic because the reader polls it while this thread sets it. The snapshot count needs no such
  // care: it is read only after the join.
  std::atomic<bool> done{false};
  int snapshots = 0;
  std::thread reader([&] {
    while (!done) {
      // The open fails while there is no file yet or a writer holds it; that turn is skipped and
      // not counted. Once open, it keeps writers out until the snapshot is complete.
      DosFile shared = DosFile::Open(file, Access::kRead, Share::kDenyWrite);
      if (shared.is_open()) {
        // A negative size, as an error would give, is taken as 0 so that it cannot turn into a
        // huge allocation.
        std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(shared.Size(), 0)));
        ASSERT_EQ(shared.Read(bytes.data(), bytes.size()), static_cast<int64_t>(bytes.size()));
        ExpectWholeRecords(bytes);
        ++snapshots;
      }
      // Closed before the pause, or the lock would be held through it and the writers would find
      // no gap.
      shared.Close();
      // Give the writers a gap: they only try the lock now and then.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::vector<pid_t> children;
  // Started from the highest line down, so the first run to write tends to create the file at full
  // length and the others fill empty slots within it.
  for (int line = kRuns; line >= 1; --line) {
    children.push_back(test::StartChild(
        test::UtilityPath("linemark"),
        {"-Line:" + std::to_string(line), "-Name:User_" + std::to_string(line)}, dir.path()));
  }
  // All runs must end before the reader is told to stop. An early return from here would destroy a
  // thread that has not been joined, which ends the whole test program, so these checks do not
  // return.
  for (pid_t pid : children) EXPECT_EQ(test::WaitChild(pid), 0);
  done = true;
  reader.join();
  auto bytes = dir.ReadBytes("USERON.BBS");
  ASSERT_EQ(bytes.size(), kRuns * kUsersOnlineRecordSize);
  ExpectWholeRecords(bytes);
  // Two runs that both read the file before either wrote it could lose an entry; each of the 16
  // slots must therefore be filled.
  for (int slot = 1; slot <= kRuns; ++slot) EXPECT_FALSE(IsZero(Slot(bytes, slot))) << slot;
  // Without a single snapshot the checks made during the writing would have passed without looking
  // at anything.
  EXPECT_GT(snapshots, 0);
}

TEST(Linemark, ConcurrentRunsKeepOneRecordPerLine) {
  // A failed assertion leaves only the round it is in, so the loop looks for failures itself and
  // stops after the first bad round.
  for (int round = 0; round < 8 && !testing::Test::HasFailure(); ++round) RunConcurrentRound();
}

}  // namespace
}  // namespace zpm
