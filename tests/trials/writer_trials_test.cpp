// Every writer of a user's data, killed at random moments during a loop of saves and
// run with writes that fail as on a full disk: afterwards the file is the whole old
// one or the whole new one, and the writer said what failed.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/config/config_writer.h"
#include "foundation/config/new_configuration.h"
#include "foundation/records/last_call_record.h"
#include "foundation/records/task_status_record.h"
#include "foundation/records/users_online_record.h"
#include "manager/netmail/message_writer.h"
#include "manager/netmail/stored_message.h"
#include "manager/state/manager_data_file.h"
#include "platform/files/dos_file.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_dir.h"
#include "tests/trials/writer_trial.h"
#include "utilities/linemark/linemark.h"
#include "utilities/linemark/users_online_writer.h"

namespace zpm::test {
namespace {

// Each trial is one forked child and one kill, so a test makes 100 kills for each writer; the
// message test takes a quarter of that.
constexpr int kTrials = 100;
// The upper end of the random delay, 4 ms, so that kills fall both before the first save has
// finished and in the middle of later ones.
constexpr int kMaxDelayUs = 4000;

std::vector<uint8_t> Raw(const ByteRecord& r) { return r.raw(); }

// The file holds one of the two versions, whole.
void ExpectOneOf(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& a,
                 const std::vector<uint8_t>& b) {
  // Read once, so that both comparisons see the same bytes. The size in the failure text tells a
  // file cut short from one of full length with mixed contents.
  std::vector<uint8_t> now = dir.ReadBytes(name);
  EXPECT_TRUE(now == a || now == b) << name << " holds " << now.size() << " bytes";
}

// The two records differ in one field, so a file mixed from both would equal neither. The same
// pair then serves the full-disk half, where the old record must survive.
TEST(WriterTrials, ConfigurationWriter) {
  TempDir dir;
  std::string file = dir.Path("SETUP.MGR");
  ConfigRecord a = NewConfiguration("C:\\MGR\\");
  ConfigRecord b = a;
  b.Set(cfg::kSysOp, "Another Sysop");
  // The file must hold a whole version before the first child starts: a child killed before its
  // first save is done would otherwise leave no file, which matches neither a nor b.
  ASSERT_TRUE(WriteConfiguration(file, a).ok);
  // Round 0 writes b over a, round 1 writes a over b, and so on, so the saves alternate between
  // the two versions.
  KillDuringSaves([&](int round) { WriteConfiguration(file, round % 2 ? a : b); },
                  [&] { ExpectOneOf(dir, "SETUP.MGR", Raw(a), Raw(b)); }, kTrials, kMaxDelayUs);

  // The last kill may have left either version, so a is put back to make the old contents known.
  ASSERT_TRUE(WriteConfiguration(file, a).ok);
  FullDiskOutcome full = SaveOnFullDisk(
      [&](std::string& report) {
        // This runs in the forked child, whose memory the test does not share; the message gets
        // back only through report and the success flag through the return value.
        ConfigWriteResult result = WriteConfiguration(file, b);
        report = result.message;
        return result.ok;
      },
      4096);
  EXPECT_FALSE(full.saved);
  EXPECT_EQ(full.report, "Insufficient diskspace");
  EXPECT_EQ(dir.ReadBytes("SETUP.MGR"), Raw(a));
}

// The status file is its records one after another with nothing between them, so joining the raw
// bytes gives the whole expected file.
std::vector<uint8_t> Concatenated(const std::vector<TaskStatusRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const TaskStatusRecord& r : records)
    bytes.insert(bytes.end(), r.raw().begin(), r.raw().end());
  return bytes;
}

TEST(WriterTrials, NodeStatusFile) {
  TempDir dir;
  std::string file = dir.Path("SEMAFORE.MGR");
  // Two records against three: here the alternating saves also change the file's length, so a
  // stale tail or a missing third record would show.
  std::vector<TaskStatusRecord> a = {DefaultTaskStatusRecord("C:\\SEM\\"), NewTaskStatusRecord(1)};
  std::vector<TaskStatusRecord> b = a;
  b.push_back(NewTaskStatusRecord(2));
  ASSERT_TRUE(WriteTaskStatusFile(file, a));
  KillDuringSaves([&](int round) { WriteTaskStatusFile(file, round % 2 ? a : b); },
                  [&] { ExpectOneOf(dir, "SEMAFORE.MGR", Concatenated(a), Concatenated(b)); },
                  kTrials, kMaxDelayUs);

  ASSERT_TRUE(WriteTaskStatusFile(file, a));
  // The limit is exactly the size of the old file. A save of a would fit; b is one record longer
  // and must fail.
  FullDiskOutcome full = SaveOnFullDisk(
      [&](std::string& report) {
        int error = 0;
        bool saved = WriteTaskStatusFile(file, b, &error);
        // The error number travels as text because report is the only channel out of the child
        // besides the flag.
        report = std::to_string(error);
        return saved;
      },
      static_cast<long>(Concatenated(a).size()));
  EXPECT_FALSE(full.saved);
  EXPECT_EQ(full.report, std::to_string(dos_error::kDiskFull));
  EXPECT_EQ(dir.ReadBytes("SEMAFORE.MGR"), Concatenated(a));
}

// Builds an entry with line and name set and the other fields left at their defaults. The line is
// stored in one byte.
UsersOnlineRecord Caller(int line, const char* name) {
  UsersOnlineRecord record;
  record.Set(useron_field::kLine, static_cast<uint8_t>(line));
  record.Set(useron_field::kUserName, name);
  return record;
}

TEST(WriterTrials, UsersOnlineFromLinemark) {
  TempDir dir;
  std::string file = dir.Path("USERON.BBS");
  FakeClock clock;
  for (int line = 1; line <= 3; ++line) WriteUsersOnlineEntry(file, Caller(line, "Alpha"), clock);
  // Both versions are read back from the file after a real save, so a and b are what the writer
  // itself produces for the two names.
  std::vector<uint8_t> a = dir.ReadBytes("USERON.BBS");
  WriteUsersOnlineEntry(file, Caller(3, "Beta"), clock);
  std::vector<uint8_t> b = dir.ReadBytes("USERON.BBS");
  KillDuringSaves(
      [&](int round) {
        WriteUsersOnlineEntry(file, Caller(3, round % 2 ? "Alpha" : "Beta"), clock);
      },
      [&] { ExpectOneOf(dir, "USERON.BBS", a, b); }, kTrials, kMaxDelayUs);

  // Line 40 lies far beyond the end: the file would have to grow.
  WriteUsersOnlineEntry(file, Caller(3, "Alpha"), clock);
  // The limit leaves 100 bytes of growth, far less than slot 40 needs, so a write may get part of
  // the way before it fails. The file must still end up equal to a.
  FullDiskOutcome full = SaveOnFullDisk(
      [&](std::string& report) {
        std::ostringstream out;
        std::vector<std::string> args = {"-File:" + file, "-Line:40", "-Name:Gamma"};
        RunLinemark(args, out, clock);
        report = out.str();
        // Success is judged by the file itself: a change from a counts as saved.
        return dir.ReadBytes("USERON.BBS") != a;
      },
      static_cast<long>(a.size()) + 100);
  EXPECT_FALSE(full.saved);
  EXPECT_NE(full.report.find("USERON.BBS"), std::string::npos) << full.report;
  EXPECT_EQ(dir.ReadBytes("USERON.BBS"), a);

  // A caller of line 40 kept in the first slot (as another program may have left it):
  // a save that cannot grow the file to line 40's own slot must not clear it.
  std::vector<uint8_t> moved = a;
  std::vector<uint8_t> line40 = Caller(40, "Delta").raw();
  std::copy(line40.begin(), line40.end(), moved.begin());
  dir.WriteBytes("USERON.BBS", moved);
  full = SaveOnFullDisk(
      [&](std::string&) {
        // Results other than kWritten count as not saved, whatever the reason for them.
        return WriteUsersOnlineEntry(file, Caller(40, "Gamma"), clock) ==
               UsersOnlineWrite::kWritten;
      },
      static_cast<long>(a.size()) + 100);
  EXPECT_FALSE(full.saved);
  EXPECT_EQ(dir.ReadBytes("USERON.BBS"), moved);
}

TEST(WriterTrials, LastCallsAndTheManagersData) {
  TempDir dir;
  std::string last_calls = dir.Path("LASTCALL.ZP");
  LastCallRecord a;
  LastCallRecord b;
  b.Set(last_call_field::kInbound.system_name, "A Caller");
  ASSERT_TRUE(WriteLastCallFile(last_calls, a));
  KillDuringSaves([&](int round) { WriteLastCallFile(last_calls, round % 2 ? a : b); },
                  [&] { ExpectOneOf(dir, "LASTCALL.ZP", Raw(a), Raw(b)); }, kTrials, kMaxDelayUs);

  std::string data_file = dir.Path("ZPM_DATA.$$$");
  // The two sets of data differ in one address. Their expected bytes are taken from the file after
  // each save, which leaves it holding two; round 0 of the loop then writes one.
  ManagerData one;
  ManagerData two;
  two.recent_addresses[0] = "2:280/4711";
  ASSERT_TRUE(WriteManagerData(data_file, one));
  std::vector<uint8_t> one_bytes = dir.ReadBytes("ZPM_DATA.$$$");
  ASSERT_TRUE(WriteManagerData(data_file, two));
  std::vector<uint8_t> two_bytes = dir.ReadBytes("ZPM_DATA.$$$");
  KillDuringSaves([&](int round) { WriteManagerData(data_file, round % 2 ? two : one); },
                  [&] { ExpectOneOf(dir, "ZPM_DATA.$$$", one_bytes, two_bytes); }, kTrials,
                  kMaxDelayUs);

  for (const char* name : {"LASTCALL.ZP", "ZPM_DATA.$$$"}) {
    // Taken afresh for each file, since the last kill may have left either version; the failed
    // save must keep whichever it was.
    std::vector<uint8_t> before = dir.ReadBytes(name);
    FullDiskOutcome full = SaveOnFullDisk(
        [&](std::string&) {
          // The first letter picks the writer that belongs to the file. The limit of 16 bytes is
          // below what either save needs.
          return name[0] == 'L' ? WriteLastCallFile(last_calls, b)
                                : WriteManagerData(data_file, one);
        },
        16);
    EXPECT_FALSE(full.saved) << name;
    EXPECT_EQ(dir.ReadBytes(name), before) << name;
  }
}

// Every message in the folder is whole; a save that fails leaves no message behind
// and says so in the log.
TEST(WriterTrials, MessageWriter) {
  ManagerFixture m;
  m.state.akas[0] = FidoAddress{2, 280, 4711, 0};
  // No log file: its lines would meet the size limit first.
  ASSERT_TRUE(WritePollMessageTo(m.context, FidoAddress{2, 280, 1, 0}, ""));
  // The first message sets the size for all later ones, which are written with the same arguments.
  // Only sizes are compared, so contents that vary from message to message do no harm.
  std::vector<uint8_t> whole = m.dir().ReadBytes("netmail/" + m.dir().List("netmail")[0]);
  // These saves add messages instead of replacing one, so the folder grows and each check reads
  // all that is there. With kTrials / 4 there are 25 kills.
  KillDuringSaves(
      [&](int) {
        WritePollMessageTo(m.context, FidoAddress{2, 280, 1, 0}, "");
      },
      [&] {
        for (const std::string& name : m.dir().List("netmail")) {
          // A killed save may leave its temporary file; no reader takes it for a message.
          if (name.find(".tmp-") != std::string::npos) continue;
          ASSERT_EQ(m.dir().ReadBytes("netmail/" + name).size(), whole.size()) << name;
        }
      },
      kTrials / 4, kMaxDelayUs);

  // This list includes temporary files left by the kills above, so the comparison at the end also
  // shows that the failed save left no temporary file of its own.
  std::vector<std::string> before = m.dir().List("netmail");
  FullDiskOutcome full = SaveOnFullDisk(
      [&](std::string& report) {
        bool saved = WritePollMessageTo(m.context, FidoAddress{2, 280, 1, 0}, "");
        // The lines shown were collected in the child's copy of the fixture and would be lost with
        // it, so they are joined into report.
        for (const std::string& line : m.Shown()) report += line + "\n";
        return saved;
      },
      64);
  EXPECT_FALSE(full.saved);
  EXPECT_NE(full.report.find("Unable to create"), std::string::npos) << full.report;
  EXPECT_EQ(m.dir().List("netmail"), before);
}

}  // namespace
}  // namespace zpm::test
