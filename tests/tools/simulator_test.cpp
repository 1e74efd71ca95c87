// The simulator stepped on a fake clock over a real demo installation: the files a
// mailer task and a BBS line leave, and the ones it must never touch.
#include "tools/zpmdemo/simulator.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>

#include "foundation/records/last_call_record.h"
#include "foundation/records/users_online_record.h"
#include "foundation/text/crc32.h"
#include "manager/history/history_records.h"
#include "manager/history/recent_activity.h"
#include "platform/files/dos_path.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/demo_environment.h"
#include "tools/zpmdemo/demo_install.h"
#include "tools/zpmdemo/demo_layout.h"
#include "tools/zpmdemo/linemark_runner.h"
#include "tools/zpmdemo/simulator_setup.h"

namespace zpm::demo {
namespace {

using zpm::test::FakeClock;
using Activity = Simulator::Activity;

// Simulator times are in milliseconds, so 8 * kSecond is 8000.
constexpr int64_t kSecond = 1000;

// A demo installation, the simulator on one of its nodes, a scripted dice (0 once
// the script has run out) and a fake clock.
struct SimulatorFixture : test::DemoEnvironment {
  // The base class has set the environment by now, and the installation must exist before the
  // setup is loaded from it. The checks are EXPECT because the ASSERT macros return from the
  // function, which a constructor does not allow.
  explicit SimulatorFixture(int node) {
    EXPECT_TRUE(InstallDemo(root).ok);
    std::string error;
    std::optional<SimulatorSetup> loaded = LoadSimulatorSetup(&error);
    EXPECT_TRUE(loaded) << error;
    setup = *loaded;
    // Nodes count from 1 but the vector from 0, so node 2 picks element 1. Only that node is kept,
    // which is why the tests address it as nodes[0] and activity(0) whatever its number.
    setup.nodes = {setup.nodes.at(static_cast<size_t>(node - 1))};
    // Both callbacks capture this, so the fixture must stay where it was built.
    simulator = std::make_unique<Simulator>(
        setup,
        [this](uint32_t bound) {
          uint32_t value = rolls.empty() ? 0 : rolls.front();
          if (!rolls.empty()) rolls.pop_front();
          // A roll beyond the range is cut to the highest allowed value: 6 with a bound of 4 gives
          // 3. The bound must be at least 1, since bound - 1 would wrap around at 0.
          return value < bound ? value : bound - 1;
        },
        [this](const std::vector<std::string>& arguments) {
          return RunLinemark(ZPM_BINARY_DIR "/utilities/linemark", arguments,
                             dir.Path("linemark.log"));
        },
        out);
  }

  // The clock is set back to 10:00:00 on each call, so ms counts from the start of the test and
  // not from the previous step. StepAt(8 s) followed by StepAt(16 s) ends at 10:00:16. The result
  // is false once the simulator wants to end.
  bool StepAt(int64_t ms) {
    clock.Set(2027, 3, 1, 10, 0, 0);
    clock.Advance(ms);
    return simulator->Step(clock.Now());
  }
  bool Sem(std::string_view name) const { return dir.Exists("zp/sem/" + std::string(name)); }
  std::vector<std::string> Inbound() const { return dir.List("zp/in"); }

  FakeClock clock;
  std::deque<uint32_t> rolls;
  std::ostringstream out;
  SimulatorSetup setup;
  // Declared last and so destroyed first, while the setup, the dice and the output stream it was
  // given still exist.
  std::unique_ptr<Simulator> simulator;
};

// Packs zone, net, node and point as 16-bit values, low byte first, and takes the checksum of the
// eight bytes. For 2:280/100 they are 02 00 18 01 64 00 00 00, as 280 is 0x0118. The explicit
// length is needed because the zero bytes would end a C string early.
std::string KeyOf(const FidoAddress& a) {
  const char bytes[8] = {static_cast<char>(a.zone & 0xFF),  static_cast<char>(a.zone >> 8),
                         static_cast<char>(a.net & 0xFF),   static_cast<char>(a.net >> 8),
                         static_cast<char>(a.node & 0xFF),  static_cast<char>(a.node >> 8),
                         static_cast<char>(a.point & 0xFF), static_cast<char>(a.point >> 8)};
  return Crc32Hex(std::string_view(bytes, 8));
}

TEST(Simulator, SetupFollowsTheInstallation) {
  SimulatorFixture f(2);
  EXPECT_EQ(f.setup.semaphore1, "D:\\ZP\\SEM\\");
  EXPECT_EQ(f.setup.received, "D:\\ZP\\SEM\\RECEIVED.*");
  // The BBS line stays node 1 although the fixture kept only node 2.
  EXPECT_EQ(f.setup.bbs_node, 1);
  EXPECT_EQ(f.setup.nodes[0].alive, "D:\\ZP\\SEM\\BLALIVE.2");
  EXPECT_EQ(f.setup.nodes[0].task, 2);
  EXPECT_EQ(f.setup.nodes[0].user_online, "D:\\ZP\\SEM\\RABUSY.2");
  ASSERT_GE(f.setup.remotes.size(), 20u);
  // The installation's own address must not be among the remotes, or the demo would hold sessions
  // with itself.
  for (const RemoteSystem& r : f.setup.remotes) EXPECT_NE(AddressText(r.address), "2:280/4711");
}

TEST(Simulator, MailSessionLeavesAPacketTheReceivedSemaphoreAndTheLastCall) {
  SimulatorFixture f(2);
  ASSERT_TRUE(f.StepAt(0));
  EXPECT_TRUE(f.Sem("BLALIVE.2"));
  EXPECT_EQ(f.simulator->activity(0), Activity::kWaiting);

  // After the wait (8 s with the dice at 0): a session with the first remote, inbound.
  ASSERT_TRUE(f.StepAt(7 * kSecond));
  EXPECT_EQ(f.simulator->activity(0), Activity::kWaiting);
  ASSERT_TRUE(f.StepAt(8 * kSecond));
  ASSERT_EQ(f.simulator->activity(0), Activity::kSession);
  const RemoteSystem& remote = f.setup.remotes[0];
  std::string key = KeyOf(remote.address);
  // The work file name spreads the key over name and extension and ends in the two-digit task
  // number. A key of 12345678 gives X1234567.802 for task 2.
  std::string work = "X" + key.substr(0, 7) + "." + key.substr(7) + "02";
  EXPECT_TRUE(f.Sem(work)) << work;

  // Eight seconds after the session began it is over: the work file is gone, and the received
  // semaphore and one packet have taken its place.
  ASSERT_TRUE(f.StepAt(16 * kSecond));
  EXPECT_EQ(f.simulator->activity(0), Activity::kWaiting);
  EXPECT_FALSE(f.Sem(work));
  EXPECT_TRUE(f.Sem("RECEIVED.002"));
  std::vector<std::string> inbound = f.Inbound();
  ASSERT_EQ(inbound.size(), 1u);
  // Eight characters of name plus the four of ".PKT" make 12.
  EXPECT_EQ(inbound[0].size(), 12u);
  EXPECT_EQ(inbound[0].substr(8), ".PKT");
  std::vector<uint8_t> packet = f.dir.ReadBytes("zp/in/" + inbound[0]);
  ASSERT_EQ(packet.size(), 60u);
  EXPECT_EQ(packet[18], 2);  // packet type 2

  LastCalls calls = FindLastCalls(f.setup.mailer);
  ASSERT_TRUE(calls.inbound);
  EXPECT_EQ(calls.inbound->Get(last_call_field::kInbound.system_name), remote.name);
  EXPECT_EQ(calls.inbound->Address(last_call_field::kInbound), remote.address);
  // The fake clock still stands at 10:00:16 of the simulated day, so the session counts as today's
  // whatever the real date is.
  ActivityTotals totals = CountRecentActivity(f.setup.mailer, f.clock);
  EXPECT_EQ(totals.today.inbound_mail_calls, 1);
  EXPECT_EQ(totals.today.completed_sessions, 1);
  EXPECT_EQ(totals.today.files_received, 1);

  // The mailer's inbound history of task 2 holds the session.
  std::optional<HistoryFile> history = HistoryFile::Open(
      f.setup.mailer + HistoryFileName(HistoryKind::kInbound, 2), HistoryKind::kInbound, 1);
  ASSERT_TRUE(history);
  ASSERT_EQ(history->entries(), 1);
  std::optional<HistoryEntry> entry = history->Entry(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, remote.name);
  EXPECT_EQ(entry->task, 2);
}

TEST(Simulator, FreezesWhileZpSleepNowExists) {
  SimulatorFixture f(3);
  ASSERT_TRUE(f.StepAt(0));
  // The file appears after the first step, so a task that is already waiting has to notice it.
  f.dir.Write("zp/sem/ZPSLEEP.NOW", "");
  ASSERT_TRUE(f.StepAt(2 * kSecond));
  EXPECT_EQ(f.simulator->activity(0), Activity::kFrozen);
  EXPECT_TRUE(f.Sem("BLFROZEN.3"));
  // With the dice at 0 the wait would have ended at 8 s; freezing must hold back the session that
  // would follow.
  ASSERT_TRUE(f.StepAt(60 * kSecond));  // frozen, whatever time passes
  EXPECT_TRUE(f.Sem("BLFROZEN.3"));
  std::remove(f.dir.Path("zp/sem/ZPSLEEP.NOW").c_str());
  ASSERT_TRUE(f.StepAt(62 * kSecond));
  EXPECT_FALSE(f.Sem("BLFROZEN.3"));
  EXPECT_TRUE(f.Sem("BLALIVE.3"));
}

TEST(Simulator, BbsCallerThroughLinemarkAndBack) {
  SimulatorFixture f(1);
  f.rolls = {0, 6, 0};  // wait 8 s; then a caller; who stays 25 s
  ASSERT_TRUE(f.StepAt(0));
  // The scripted stay gives the timeline of this test: the caller arrives at 8 s, has a name by 12
  // s and leaves at 8 + 25 = 33 s.
  ASSERT_TRUE(f.StepAt(8 * kSecond));
  ASSERT_EQ(f.simulator->activity(0), Activity::kCaller);
  // While the caller has the line, the busy semaphore replaces the mailer's alive semaphore; the
  // end of the call swaps them back.
  EXPECT_FALSE(f.Sem("BLALIVE.1"));
  EXPECT_TRUE(f.Sem("RABUSY.1"));
  // Logging in: no name yet (the installation's USERON.BBS holds no line).
  EXPECT_TRUE(!f.dir.Exists("bbs/USERON.BBS") || f.dir.ReadBytes("bbs/USERON.BBS").empty());

  ASSERT_TRUE(f.StepAt(12 * kSecond));
  std::vector<uint8_t> raw = f.dir.ReadBytes("bbs/USERON.BBS");
  // A whole record must be there before one is built from the bytes.
  ASSERT_GE(raw.size(), kUsersOnlineRecordSize);
  UsersOnlineRecord entry(raw);
  EXPECT_EQ(entry.Get(useron_field::kLine), 1);
  // The script is used up by now and further rolls give 0, so name and place are the same on every
  // run.
  EXPECT_EQ(entry.Get(useron_field::kUserName), "Jane Doe");
  EXPECT_EQ(entry.Get(useron_field::kLocation), "Springfield");

  ASSERT_TRUE(f.StepAt(33 * kSecond));
  EXPECT_EQ(f.simulator->activity(0), Activity::kWaiting);
  UsersOnlineRecord cleared(f.dir.ReadBytes("bbs/USERON.BBS"));
  // Logging off blanks the user name but leaves the record in the file, with its line number and
  // speed.
  EXPECT_EQ(cleared.Get(useron_field::kLine), 1);
  EXPECT_EQ(cleared.Get(useron_field::kUserName), "");
  EXPECT_EQ(cleared.Get(useron_field::kSpeed), 28800);
  EXPECT_FALSE(f.Sem("RABUSY.1"));
  EXPECT_TRUE(f.Sem("BLALIVE.1"));
  EXPECT_EQ(CountRecentActivity(f.setup.mailer, f.clock).today.human_callers, 1);
}

TEST(Simulator, EndsWhenTheManagerIsGoneAndRemovesOnlyItsOwnFiles) {
  SimulatorFixture f(1);
  f.dir.Write("zp/sem/ZPINTERM.1", "");  // somebody else's
  f.rolls = {0, 5};  // wait 8 s; then terminal mode, refused: the file is not ours
  ASSERT_TRUE(f.StepAt(0));
  // Created only after the first step, so the simulator has to see the manager at 2 s before it
  // can miss it later.
  f.dir.Write("zp/sem/ZPALIVE.MGR", "");
  ASSERT_TRUE(f.StepAt(2 * kSecond));
  ASSERT_TRUE(f.StepAt(8 * kSecond));
  EXPECT_EQ(f.simulator->activity(0), Activity::kWaiting);

  std::remove(f.dir.Path("zp/sem/ZPALIVE.MGR").c_str());
  // The manager was last seen at 8 s. Only 23 s have passed, less than the 30 s after which the
  // simulator gives up.
  ASSERT_TRUE(f.StepAt(31 * kSecond));
  f.dir.Write("zp/sem/ZPSHELL.MGR", "");  // running a utility counts as present
  // Had the shell file not counted, the limit would have run out at 8 + 30 = 38 s and this step
  // would return false. Seeing it at 40 s starts the 30 s anew.
  ASSERT_TRUE(f.StepAt(40 * kSecond));
  std::remove(f.dir.Path("zp/sem/ZPSHELL.MGR").c_str());
  ASSERT_TRUE(f.StepAt(69 * kSecond));
  // 69 s is still 29 s after the last sighting; 70 s reaches the limit exactly and ends the run.
  EXPECT_FALSE(f.StepAt(70 * kSecond));

  f.simulator->Stop();
  EXPECT_FALSE(f.Sem("BLALIVE.1"));
  // The terminal mode file was there before the simulator and must outlive Stop, which takes away
  // the alive semaphore the simulator made itself.
  EXPECT_TRUE(f.Sem("ZPINTERM.1"));
}

TEST(Simulator, WithoutTheManagerEverSeenItKeepsRunning) {
  SimulatorFixture f(2);
  // The steps reach 120 s, four times the limit of the previous test. The limit applies only once
  // a manager has been seen, so the simulator can also run alone.
  for (int64_t s = 0; s <= 120; s += 30) EXPECT_TRUE(f.StepAt(s * kSecond));
}

}  // namespace
}  // namespace zpm::demo
