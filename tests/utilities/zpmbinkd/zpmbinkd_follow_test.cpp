// zpmbinkd following a log while it grows: the files follow within the task
// monitor's 2 seconds across rotation and truncation, a session or a binkd that ends
// without a word leaves its lines, and a restart of zpmbinkd leaves nothing stale.
// Processes that stand for binkd and its sessions give the log real pids.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "foundation/records/last_call_record.h"
#include "tests/utilities/zpmbinkd/bridge_fixture.h"

namespace zpm {
namespace {

using test::BridgeFixture;
using test::StandIn;
using Files = std::vector<std::string>;
using std::chrono::milliseconds;

const FidoAddress kLink{2, 280, 1, 0};
const std::string kWorkFile = BridgeFixture::WorkFile(1, kLink);

// Within the monitor's 2 seconds and a margin for a loaded machine.
bool Soon(const std::function<bool()>& condition) {
  auto end = std::chrono::steady_clock::now() + milliseconds(3000);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

class ZpmbinkdFollow : public ::testing::Test {
 protected:
  void SetUp() override {
    f_.dir().Write("binkd.pid", std::to_string(binkd_.pid()) + "\n");
    f_.Log(binkd_.pid(), "BEGIN, binkd/1.1a-115/Linux binkd.cfg");
  }
  void TearDown() override { StopBridge(SIGTERM); }
  void StartBridge() { bridge_ = f_.Start(); }
  // The exit code of the bridge after signal.
  int StopBridge(int signal) {
    if (bridge_ <= 0) return -1;
    kill(bridge_, signal);
    int code = test::WaitChild(bridge_);
    bridge_ = -1;
    return code;
  }
  void SessionWithLink(long id) {
    f_.Log(id, "incoming session with 127.0.0.1");
    f_.Log(id, "addr: 2:280/1@fidonet");
  }
  // The semaphore directory holds files (in any order).
  bool Shows(Files files) {
    std::sort(files.begin(), files.end());
    return Soon([&] { return f_.SemFiles() == files; });
  }

  BridgeFixture f_;
  StandIn binkd_;
  pid_t bridge_ = -1;
};

TEST_F(ZpmbinkdFollow, TheFilesFollowTheLogAcrossRotationAndTruncation) {
  StartBridge();
  EXPECT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2"})) << "binkd's pid-file names a running binkd";
  StandIn session;
  SessionWithLink(session.pid());
  EXPECT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2", "BLINSESS.1", kWorkFile}));
  // logrotate renames the log; binkd writes the session's end into a new one.
  std::filesystem::rename(f_.log(), f_.dir().Path("binkd.log.1"));
  f_.Log(session.pid(), "done (from 2:280/1@fidonet, OK, S/R: 0/1 (0/6 bytes))");
  EXPECT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2"}));
  SessionWithLink(session.pid());
  EXPECT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2", "BLINSESS.1", kWorkFile}));
  // copytruncate: the log starts again from nothing.
  std::filesystem::resize_file(f_.log(), 0);
  f_.Log(session.pid(), "done (from 2:280/1@fidonet, OK, S/R: 0/1 (0/6 bytes))");
  EXPECT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2"}));
  // A second zpmbinkd for the same installation would undo the first one's files.
  test::ChildResult second = f_.Run({"--once", f_.log()});
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_NE(second.output.find("another zpmbinkd runs for this installation"), std::string::npos)
      << second.output;
  EXPECT_EQ(StopBridge(SIGTERM), 0);
  EXPECT_EQ(f_.SemFiles(), Files{}) << "a stopped bridge leaves nothing";
  EXPECT_EQ(f_.dir().List("mgr"), (Files{"SEMAFORE.MGR", "SETUP.MGR"}));
}

TEST_F(ZpmbinkdFollow, ProcessesThatEndWithoutAWordLeaveTheirLines) {
  StartBridge();
  StandIn session;
  SessionWithLink(session.pid());
  EXPECT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2", "BLINSESS.1", kWorkFile}));
  session.Stop();  // killed: binkd never logs its "done"
  EXPECT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2"}));
  binkd_.Stop();  // binkd killed: its pid-file stays, its process is gone
  EXPECT_TRUE(Shows({}));
}

// Killed mid-session, zpmbinkd leaves the files; started again it keeps what the
// log's running session explains and clears the rest.
TEST_F(ZpmbinkdFollow, ARestartMidSessionLeavesNothingStale) {
  StartBridge();
  StandIn running;
  StandIn ending;
  SessionWithLink(running.pid());
  f_.Log(ending.pid(), "incoming session with 127.0.0.1");
  f_.Log(ending.pid(), "addr: 2:280/2@fidonet");
  const std::string ending_file = BridgeFixture::WorkFile(2, FidoAddress{2, 280, 2, 0});
  Files both = {"BLALIVE.1", "BLALIVE.2", "BLINSESS.1", "BLINSESS.2", kWorkFile, ending_file};
  ASSERT_TRUE(Shows(both));
  StopBridge(SIGKILL);
  ending.Stop();                                                   // ends while no bridge looks
  f_.dir().Write("sem/" + BridgeFixture::WorkFile(2, kLink), "");  // a stray of its own
  EXPECT_EQ(f_.SemFiles().size(), 7u);
  StartBridge();
  EXPECT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2", "BLINSESS.1", kWorkFile}));
  running.Stop();
  EXPECT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2"}));
}

// The sessions that end while zpmbinkd follows are counted in the line's last-call
// file, as a mailer task counts its own; those in the log from before are not.
TEST_F(ZpmbinkdFollow, EndedSessionsAreCountedInTheLinesLastCallFile) {
  StandIn early;
  SessionWithLink(early.pid());
  f_.Log(early.pid(), "done (from 2:280/1@fidonet, OK, S/R: 9/9 (9/9 bytes))");
  StartBridge();
  ASSERT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2"}));
  EXPECT_FALSE(f_.dir().Exists("zp/LASTCALL.ZP")) << "counted by the run that saw it end";
  StandIn session;
  f_.Log(session.pid(), "incoming session with 127.0.0.1");
  f_.Log(session.pid(), "SYS Link BBS");
  f_.Log(session.pid(), "LOC Loopback");
  f_.Log(session.pid(), "addr: 2:280/1@fidonet");
  f_.Log(session.pid(), "done (from 2:280/1@fidonet, OK, S/R: 2/3 (400/5000 bytes))");
  f_.Log(session.pid(), "call to 2:280/2@fidonet");
  f_.Log(session.pid(), "outgoing session with 127.0.0.1:24554");
  f_.Log(session.pid(), "done (to 2:280/2@fidonet, failed, S/R: 0/0 (0/0 bytes))");
  ASSERT_TRUE(Soon([&] { return f_.dir().Exists("zp/LASTCALL.ZP"); }));
  ASSERT_TRUE(Soon([&] {
    LastCallFile file = ReadLastCallFile(f_.dir().Path("zp/LASTCALL.ZP"), 1);
    return file.result == LastCallOpen::kRead &&
           file.record.Counters(last_call_field::kTodayOffset).outbound_mail_calls == 1;
  }));
  LastCallRecord record = ReadLastCallFile(f_.dir().Path("zp/LASTCALL.ZP"), 1).record;
  const LastCallHalf& in = last_call_field::kInbound;
  EXPECT_EQ(record.Get(in.system_name), "Link BBS");
  EXPECT_EQ(record.Get(in.second_line), "Loopback");
  EXPECT_EQ(record.Address(in), kLink);
  EXPECT_GT(record.Time(in), 0u);
  const LastCallHalf& out = last_call_field::kOutbound;
  EXPECT_EQ(record.Get(out.system_name), "2:280/2") << "no SYS line: the address";
  EXPECT_EQ(record.Address(out), (FidoAddress{2, 280, 2, 0}));
  ActivityCounters today = record.Counters(last_call_field::kTodayOffset);
  ActivityCounters expected;
  expected.inbound_mail_calls = 1;
  expected.outbound_mail_calls = 1;
  expected.files_sent = 2;
  expected.files_received = 3;
  expected.bytes_sent = 400;
  expected.bytes_received = 5000;
  expected.completed_sessions = 1;
  expected.failed_sessions = 1;
  EXPECT_EQ(today, expected);
  EXPECT_FALSE(f_.dir().Exists("zp/LASTCALL.002"));
}

// The sysop renames the Mailer alive semaphore in zpmcfg while a session runs: the
// monitor looks for the new name at once, and zpmbinkd's files move to it.
TEST_F(ZpmbinkdFollow, NamesChangedInSemaforeMgrAreTakenWhileItRuns) {
  StartBridge();
  StandIn session;
  SessionWithLink(session.pid());
  ASSERT_TRUE(Shows({"BLALIVE.1", "BLALIVE.2", "BLINSESS.1", kWorkFile}));
  TaskStatusRecord renamed = DefaultTaskStatusRecord(f_.dir().Path("sem/"));
  renamed.Set(task_status_field::kMailerAlive, f_.dir().Path("sem/") + "BINKD.$NODE$");
  ASSERT_TRUE(WriteTaskStatusFile(f_.dir().Path("mgr/SEMAFORE.MGR"), {renamed}));
  EXPECT_TRUE(Shows({"BINKD.1", "BINKD.2", "BLINSESS.1", kWorkFile}));
}

// A log binkd has not made yet is waited for.
TEST(ZpmbinkdLog, OneNotMadeYetIsAwaited) {
  BridgeFixture f;
  pid_t bridge = f.Start();
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(waitpid(bridge, nullptr, WNOHANG), 0) << "it waits for binkd to make one";
  kill(bridge, SIGTERM);
  EXPECT_EQ(test::WaitChild(bridge), 0);
}

// One zpmbinkd may not read (Debian's /var/log/binkd is ftn's and adm's) stops it at
// once with the reason.
TEST(ZpmbinkdLog, OneItMayNotReadIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  BridgeFixture f;
  f.dir().MakeDir("logs");
  f.dir().Write("logs/binkd", "");
  f.dir().Write("binkd.conf", "log " + f.dir().Path("logs/binkd") + "\n");
  ::chmod(f.dir().Path("logs").c_str(), 0);
  test::ChildResult run = f.Run({"--config", f.config()});
  ::chmod(f.dir().Path("logs").c_str(), 0700);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("cannot read '" + f.dir().Path("logs/binkd") + "': Permission denied"),
            std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace zpm
