// Callers on the BBS lines: RemoteAccess USERON.BBS, Concord NODES.DAT and PCBoard
// USERNET read by the monitor, logins and logouts with their announcements, the
// queries about a line and the clearing of the manager's own entry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "foundation/records/task_status_names.h"
#include "foundation/records/users_online_record.h"
#include "manager/bbs/bbs_lines.h"
#include "manager/bbs/bbs_records.h"
#include "tests/manager/monitor/monitor_fixture.h"
#include "tests/support/test_fifo.h"

namespace zpm {
namespace {

namespace f = useron_field;
using test::MonitorFixture;

// Builds one USERON.BBS record, with the name in both name fields. The attribute is a set of bits:
// 1 hides the caller and 8 means do not disturb, so 9 is both. The 1234 calls are a marker: the
// clearing tests check that it survives.
UsersOnlineRecord Useron(int line, const std::string& name, const std::string& location,
                         uint8_t attribute = 0) {
  UsersOnlineRecord r;
  r.Set(f::kUserName, name);
  r.Set(f::kHandle, name);
  r.Set(f::kLine, static_cast<uint8_t>(line));
  r.Set(f::kLocation, location);
  r.Set(f::kAttribute, attribute);
  r.Set(f::kCalls, 1234);
  return r;
}

std::vector<uint8_t> Concatenated(const std::vector<UsersOnlineRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const auto& r : records) bytes.insert(bytes.end(), r.raw().begin(), r.raw().end());
  return bytes;
}

class BbsLinesTest : public MonitorFixture {
 protected:
  // The settings go in before the startup pass. No busy semaphore has been touched by then, so the
  // lines a test touches later are seen as changes. Tests for other BBS programs override the
  // software afterwards.
  void SetUp() override {
    state.config.record.Set(cfg::kBbsSoftware, bbs_software::kRemoteAccess);
    state.config.record.Set(cfg::kAnnounceUsers, 1);
    WriteTaskStatus({});
    Pass(false);  // the startup pass
  }
  void WriteUseron(const std::vector<UsersOnlineRecord>& records) {
    dir.WriteBytes("bbs/USERON.BBS", Concatenated(records));
  }
  // A file that is not there reads as empty, so an expected "" also covers a line that was never
  // written to. Nothing here empties the file, so later expectations still contain the earlier
  // texts.
  std::string Messages(int line) {
    std::string name = "sem/NODE" + std::to_string(line) + ".RA";
    return dir.Exists(name) ? dir.Read(name) : std::string();
  }
};

TEST_F(BbsLinesTest, LoginLoggedOnceAnnouncedOnceTheNameIsKnownAndLogout) {
  UsersOnlineRecord mary = Useron(1, "Mary Major", "Espoo");
  UsersOnlineRecord quiet = Useron(2, "Quiet Person", "Turku", 9);  // hidden, do not disturb
  Touch("sem/RABUSY.1");
  Touch("sem/RABUSY.2");
  Touch("sem/RABUSY.3");
  WriteUseron({mary, quiet});
  Pass();
  Pass();
  EXPECT_EQ(NodeLine(3), "User logging in...");
  EXPECT_EQ(CountLog("+ Node 3: Human caller logged into the BBS"), 1);
  EXPECT_EQ(Messages(1), "");

  // The name turns up only now, and that triggers the announcement. The second pass sees the same
  // name and must not repeat it.
  WriteUseron({mary, quiet, Useron(3, "John Doe", "Helsinki")});
  Pass();
  Pass();
  EXPECT_EQ(NodeLine(3), "User: John Doe from Helsinki, Local (Browsing)");
  EXPECT_EQ(Messages(1), "Node 3: John Doe from Helsinki logged into the BBS");
  EXPECT_EQ(Messages(2), "");  // do not disturb
  EXPECT_EQ(Messages(3), "");  // not to the caller himself

  Remove("sem/RABUSY.3");
  Pass();
  EXPECT_EQ(NodeLine(3), "Task is inactive");
  EXPECT_EQ(CountLog("+ Node 3: Human caller logged out of the BBS"), 1);
  // Messages are appended without a separator, so the logout text follows directly on the login
  // text.
  EXPECT_EQ(Messages(1),
            "Node 3: John Doe from Helsinki logged into the BBS"
            "Node 3: John Doe from Helsinki logged out of the BBS");
  Pass();
  EXPECT_EQ(CountLog("+ Node 3: Human caller logged out of the BBS"), 1);
}

TEST_F(BbsLinesTest, HiddenCallersAndControlCharacters) {
  Touch("sem/RABUSY.1");
  Touch("sem/RABUSY.3");
  Touch("sem/RABUSY.4");
  WriteUseron({Useron(1, "Mary Major", "Espoo"), Useron(3, "Hidden Guy", "Nowhere", 1)});
  Pass();
  EXPECT_EQ(Messages(1), "");
  WriteUseron({Useron(1, "Mary Major", "Espoo"), Useron(3, "Hidden Guy", "Nowhere", 1),
               Useron(4, "\x0B]258Eve\x01\x0C", "Lah\x7Fti\r\n")});
  Pass();
  EXPECT_EQ(Messages(1), "Node 4: ]258Eve from Lahti logged into the BBS");
}

TEST_F(BbsLinesTest, StraightToTheMailerIsNoLogoutAndAnnounceUsersNo) {
  state.config.record.Set(cfg::kAnnounceUsers, 0);
  Touch("sem/RABUSY.1");
  Touch("sem/RABUSY.2");
  WriteUseron({Useron(1, "Mary Major", "Espoo"), Useron(2, "John Doe", "Oulu")});
  Pass();
  EXPECT_EQ(Messages(1), "");
  EXPECT_EQ(CountLog("+ Node 2: Human caller logged into the BBS"), 0);  // named at once

  Touch("sem/BLALIVE.1");  // node 2's mailer
  Pass();
  Remove("sem/BLALIVE.1");
  Remove("sem/RABUSY.2");
  Pass();
  EXPECT_EQ(CountLog("+ Node 2: Human caller logged out of the BBS"), 0);
  EXPECT_EQ(Messages(1), "");
}

TEST(CallerMacros, SpeedsAndStatusTexts) {
  // The expected text is the speed, a space and the status. Speed 0 reads "Local" under
  // RemoteAccess but is empty under PCBoard, which leaves the leading space in the last row.
  // Status 255 takes the caller's own text instead of a fixed one.
  struct Case {
    uint16_t speed;
    uint8_t status;
    const char* own_text;
    uint8_t bbs;
    const char* expected;
  } cases[] = {
      {0, 0, "", bbs_software::kRemoteAccess, "Local Browsing"},
      {64000, 9, "", bbs_software::kRemoteAccess, "ISDN 64k Logging in"},
      {28800, 255, "Door", bbs_software::kRemoteAccess, "28800 BPS Door"},
      {2400, 12, "", bbs_software::kRemoteAccess, "2400 BPS Idle"},
      {0, 4, "", bbs_software::kPcBoard, " Chatting with sysop"},
  };
  for (const Case& c : cases) {
    NodeUser user;
    user.speed = c.speed;
    user.status = c.status;
    user.status_text = c.own_text;
    // The leading %bps% is replaced, and the second one, %BPS%, must come through as typed.
    EXPECT_EQ(ApplyCallerMacros("%bps% %Status% %BPS%", user, c.bbs),
              std::string(c.expected) + " %BPS%");
  }
  // The codes of the other BBS programs are translated to the status numbers used in the table
  // above. An unknown code such as 42 or 'x' becomes 0, which reads as Browsing under
  // RemoteAccess.
  EXPECT_EQ(ConcordStatusCode(8), 2);
  EXPECT_EQ(ConcordStatusCode(7), 9);
  EXPECT_EQ(ConcordStatusCode(42), 0);
  EXPECT_EQ(PcBoardStatusCode('O'), 9);
  EXPECT_EQ(PcBoardStatusCode('P'), 10);
  EXPECT_EQ(PcBoardStatusCode('x'), 0);
}

// USERON.BBS is kept between passes; the copy must never outlive a change: a rewrite
// of the same size within the same second, a rewrite of a long settled file, and a
// replacement by a file of the same size and time.
TEST_F(BbsLinesTest, AChangedUsersOnlineFileIsReadAgain) {
  auto shows = [this](const std::string& name) {
    return NodeLine(1).find(name) != std::string::npos;
  };
  Touch("sem/RABUSY.1");
  WriteUseron({Useron(1, "Mary Major", "Espoo")});
  Pass();
  EXPECT_TRUE(shows("Mary Major"));
  WriteUseron({Useron(1, "Anna Other", "Turku")});
  Pass();
  EXPECT_TRUE(shows("Anna Other"));
  // The file gets a time an hour back, and a pass takes its copy with that time. The next rewrite
  // is dated just two seconds later, still long past, so only a comparison with the remembered
  // time can reveal it.
  std::time_t settled = std::time(nullptr) - 3600;
  dir.SetTime("bbs/USERON.BBS", settled);
  Pass();
  WriteUseron({Useron(1, "Bert Third", "Oulu")});
  dir.SetTime("bbs/USERON.BBS", settled + 2);
  Pass();
  EXPECT_TRUE(shows("Bert Third"));
  // The new file has the size and time of the one it replaces. Both exist until the rename, so
  // they are different files on disk, and that is what has to give the change away.
  dir.WriteBytes("bbs/USERON.NEW", Concatenated({Useron(1, "Carl Fourth", "Pori")}));
  dir.SetTime("bbs/USERON.NEW", settled + 2);
  ASSERT_EQ(std::rename(dir.Path("bbs/USERON.NEW").c_str(), dir.Path("bbs/USERON.BBS").c_str()), 0);
  Pass();
  EXPECT_TRUE(shows("Carl Fourth"));
  EXPECT_TRUE(IsBbsNodeBusy(context, 1));
  std::filesystem::remove(dir.Path("bbs/USERON.BBS"));
  EXPECT_FALSE(IsBbsNodeBusy(context, 1)) << "a file gone is not served from the copy";
}

TEST_F(BbsLinesTest, ConcordNodesFile) {
  state.config.record.Set(cfg::kBbsSoftware, bbs_software::kConcord);
  FieldRecord line2{ByteRecord(kConcordNodeRecordSize)};
  line2.Set(concord_field::kUserName, "Ann Other");
  line2.Set(concord_field::kLocation, "Vantaa");
  // Concord keeps the speed in hundreds: 288 is shown as 28800.
  line2.Set(concord_field::kSpeed, 288);
  line2.Set(concord_field::kStatus, 5);
  line2.Set(concord_field::kDoNotDisturb, true);
  std::vector<uint8_t> bytes(kConcordNodeRecordSize, 0);
  bytes.insert(bytes.end(), line2.raw().begin(), line2.raw().end());
  dir.WriteBytes("bbs/NODES.DAT", bytes);
  Touch("sem/RABUSY.2");
  Pass();
  EXPECT_EQ(NodeLine(2), "User: Ann Other from Vantaa, 28800 BPS (Chatting)");
  EXPECT_TRUE(IsBbsNodeBusy(context, 2));
  EXPECT_FALSE(IsBbsNodeBusy(context, 1));  // an empty name
  EXPECT_FALSE(IsBbsNodeBusy(context, 3));  // no whole record
  EXPECT_TRUE(IsDoNotDisturb(context, 2));
  EXPECT_FALSE(IsUserHidden(context, 2));
}

TEST_F(BbsLinesTest, PcBoardUsernet) {
  state.config.record.Set(cfg::kBbsSoftware, bbs_software::kPcBoard);
  state.config.record.Set(cfg::kUsernet, dir.Path("bbs/USERNET.XXX"));
  auto write = [&](uint16_t version, char status) {
    std::vector<uint8_t> bytes(UsernetRecordOffset(9, 3), 0);
    bytes[0] = static_cast<uint8_t>(version);
    bytes[1] = static_cast<uint8_t>(version >> 8);
    bytes[2] = 9;
    std::string record(kUsernetRecordSize, ' ');
    record[0] = status;
    record.replace(4, 9, "SAM SMITH");
    record.replace(30, 4, "TOWN");
    record[40] = '\xFF';
    bytes.insert(bytes.end(), record.begin(), record.end());
    dir.WriteBytes("bbs/USERNET.XXX", bytes);
  };
  Touch("sem/RABUSY.3");
  write(150, 'F');
  Pass();
  // The two spaces after the comma are right: PCBoard gives no speed, so its text between them is
  // empty.
  EXPECT_EQ(NodeLine(3), "User: SAM SMITH from TOWN,  (File transfer)");
  // A blank status means that nobody is on the line, even though its busy semaphore still stands.
  write(150, ' ');
  Pass();
  EXPECT_EQ(NodeLine(3), "Waiting for a call or event");
  // Version 149 is one below the accepted 150. The file is then ignored, and the busy line looks
  // as it does without a name.
  write(149, 'F');
  Pass();
  EXPECT_EQ(NodeLine(3), "User logging in...");
}

TEST_F(BbsLinesTest, ProBoardLinesShowTheCallerLoggingIn) {
  state.config.record.Set(cfg::kBbsSoftware, bbs_software::kProBoard);
  WriteUseron({Useron(1, "Mary Major", "Espoo")});
  Touch("sem/RABUSY.1");
  Pass();
  EXPECT_EQ(NodeLine(1), "User logging in...");
}

TEST_F(BbsLinesTest, LastCallerMacro) {
  TaskStatusRecord record = BuiltInTaskStatus(Dos("sem"));
  record.Set(task_status_field::kTaskInactive, "Last caller: %LASTCALLER%");
  WriteTaskStatus({record});
  Pass();
  EXPECT_EQ(NodeLine(1), "Last caller: unknown");
  // With two records in the file, the last one must win.
  FieldRecord first{ByteRecord(kRaLastCallRecordSize)};
  first.Set(kRaLastCallName, "First One");
  FieldRecord last{ByteRecord(kRaLastCallRecordSize)};
  last.Set(kRaLastCallName, "Last One");
  std::vector<uint8_t> bytes = first.raw();
  bytes.insert(bytes.end(), last.raw().begin(), last.raw().end());
  dir.WriteBytes("bbs/LASTCALL.BBS", bytes);
  Pass();
  EXPECT_EQ(NodeLine(1), "Last caller: Last One");
}

TEST_F(BbsLinesTest, ClearLineEntryKeepsEveryOtherByte) {
  UsersOnlineRecord line2 = Useron(2, "John Doe", "Oulu", 9);
  line2.Set(f::kSpeed, 33600);
  // Bytes other than zero in the reserved area make any stray write show up in the comparison.
  line2.Fill(f::kReservedOffset, f::kReservedSize, 0xA5);
  UsersOnlineRecord second = Useron(2, "Other Copy", "Elsewhere");
  WriteUseron({Useron(1, "Mary", "Espoo"), line2, second});
  std::vector<uint8_t> before = dir.ReadBytes("bbs/USERON.BBS");
  ClearLineEntry(context, 2);
  std::vector<uint8_t> after = dir.ReadBytes("bbs/USERON.BBS");
  ASSERT_EQ(after.size(), before.size());
  std::vector<uint8_t> expected = before;
  for (size_t offset : {0u, 36u, 75u}) expected[kUsersOnlineRecordSize + offset] = 0;
  EXPECT_EQ(after, expected);

  ClearLineEntry(context, 7);  // no record: untouched
  EXPECT_EQ(dir.ReadBytes("bbs/USERON.BBS"), expected);

  state.config.record.Set(cfg::kBbsSoftware, bbs_software::kConcord);
  std::vector<uint8_t> nodes(2 * kConcordNodeRecordSize, 0x41);
  dir.WriteBytes("bbs/NODES.DAT", nodes);
  ClearLineEntry(context, 2);
  // Clearing a line past the end must not lengthen the file either; the comparison below covers
  // its size too.
  ClearLineEntry(context, 3);  // beyond the file
  std::vector<uint8_t> cleared = nodes;
  for (size_t offset : {0u, 36u, 72u}) cleared[kConcordNodeRecordSize + offset] = 0;
  EXPECT_EQ(dir.ReadBytes("bbs/NODES.DAT"), cleared);
}

TEST_F(BbsLinesTest, AFifoIsNoUsersOnlineFile) {
  // Opening a FIFO to read blocks until something opens the other end. Both the monitor's read and
  // the clearing have to pass it by, or the manager would hang.
  test::TestFifo fifo(dir.Path("bbs/USERON.BBS"));
  ASSERT_TRUE(fifo.ok());
  Touch("sem/RABUSY.1");
  EXPECT_TRUE(fifo.FinishesInTime([&] {
    Pass();
    ClearLineEntry(context, 1);
  }));
  EXPECT_EQ(NodeLine(1), "User logging in...");  // as without the file
  EXPECT_EQ(CountLog("+ Node 1: Human caller logged into the BBS"), 1);
}

TEST_F(BbsLinesTest, ClearLineEntryReadsAHugeFileOnlyAsFarAsTheMonitorDoes) {
  UsersOnlineRecord line1 = Useron(1, "Mary", "Espoo");
  WriteUseron({line1, Useron(2, "John Doe", "Oulu")});
  // 2 GiB, sparse: no record for line 3 anywhere.
  ASSERT_EQ(truncate(dir.Path("bbs/USERON.BBS").c_str(), int64_t{2} << 30), 0);
  auto start = std::chrono::steady_clock::now();
  ClearLineEntry(context, 3);
  ClearLineEntry(context, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Only the first two records are read back, since loading the whole file would mean 2 GiB of
  // zeros.
  std::vector<uint8_t> head(2 * kUsersOnlineRecordSize);
  FILE* file = std::fopen(dir.Path("bbs/USERON.BBS").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fread(head.data(), 1, head.size(), file), head.size());
  std::fclose(file);
  UsersOnlineRecord cleared(std::span<const uint8_t>(head).subspan(kUsersOnlineRecordSize));
  EXPECT_EQ(cleared.Get(f::kUserName), "");
  EXPECT_EQ(cleared.Get(f::kCalls), 1234);
  EXPECT_EQ(UsersOnlineRecord(head).Get(f::kUserName), "Mary");
}

}  // namespace
}  // namespace zpm
