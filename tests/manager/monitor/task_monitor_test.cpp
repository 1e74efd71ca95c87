// The task status monitor over real semaphore files, SEMAFORE.MGR records, work
// files, PASSWORD.CFG and a nodelist index in a temporary tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "foundation/records/task_status_names.h"
#include "foundation/text/crc32.h"
#include "manager/monitor/session_identification.h"
#include "platform/base/bytes.h"
#include "platform/files/dos_path.h"
#include "tests/manager/monitor/monitor_fixture.h"
#include "tests/support/temp_dir.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm {
namespace {

namespace f = task_status_field;
using test::MonitorFixture;
using test::ScopedEnv;

// Runs the task monitor over files in a temporary tree and checks the state, status text and log
// lines that each node gets. The usual path is to write task status records, touch semaphore or
// work files, call Pass and read the result through Node, NodeLine and CountLog. The monitor's
// state carries over between passes, so their number and order matter: a session starts on the
// pass that first sees its work file and ends on the pass after the file has gone. The session
// tests begin with a waiting node and differ mainly in where the remote address is found, if at
// all.
const FidoAddress kRemote{2, 5020, 1042, 0};

// The work file the mailer task (hexadecimal hh) keeps while in session with address.
std::string WorkFile(const FidoAddress& address, int task) {
  // The path is relative because Touch and Remove resolve it against the temporary tree.
  return SessionWorkFileName("sem/", task, address);
}

// Gives the built-in record four semaphore names that end in the macro. The macro decides which
// number a node's files carry: for node 1, $TASK$ leads to BLALIVE.0 and $NODE$ to BLALIVE.1.
TaskStatusRecord DefaultWithNames(const std::string& semaphores, const std::string& macro) {
  TaskStatusRecord record = BuiltInTaskStatus(semaphores);
  record.Set(f::kUserOnlineSemaphore, semaphores + "RABUSY." + macro);
  record.Set(f::kMailerAlive, semaphores + "BLALIVE." + macro);
  record.Set(f::kMailerAsleep, semaphores + "BLFROZEN." + macro);
  record.Set(f::kMailSession, semaphores + "BLINSESS." + macro);
  return record;
}

class TaskMonitorTest : public MonitorFixture {};

TEST_F(TaskMonitorTest, MissingOrHiddenTaskStatusFile) {
  Pass();
  // No SEMAFORE.MGR has been written. RecordingEnd returns instead of leaving the program, so the
  // test can go on and look at the message.
  ASSERT_EQ(end.errorlevels, std::vector<int>{0});
  EXPECT_EQ(state.exit_message,
            "Unable to open '" + UpperAscii(Dos("mgr")) + "SEMAFORE.MGR': File not found");

  // Without node lines the monitor does not even look.
  end.errorlevels.clear();
  state.config.record.Set(cfg::kDisplayInfo, 0);
  Pass();
  EXPECT_TRUE(end.errorlevels.empty());
}

TEST_F(TaskMonitorTest, StatesInTheirOrderLastWins) {
  WriteTaskStatus({});  // built-in defaults: $TASK$ names, node 1 is task 0
  state.config.record.Set(cfg::kBbsSoftware, 0);
  // Each case lists files that exist together and the one state that must come out. Read in pairs
  // they give the precedence: waiting beats the BBS caller, a mail session and a frozen task beat
  // waiting, and terminal mode beats frozen. RABUSY carries the node number 1, the other files the
  // task number 0.
  struct Case {
    std::vector<std::string> files;
    NodeState state;
    std::string line;
  } cases[] = {
      {{}, NodeState::kInactive, "Task is inactive"},
      {{"sem/BLALIVE.0"}, NodeState::kWaiting, "Waiting for a call or event"},
      {{"sem/RABUSY.1"}, NodeState::kBbsCaller, "User logging in..."},
      {{"sem/RABUSY.1", "sem/BLALIVE.0"}, NodeState::kWaiting, "Waiting for a call or event"},
      {{"sem/BLALIVE.0", WorkFile(kRemote, 0)},
       NodeState::kMailSession,
       "Mail session with -Unlisted- (an unlisted system) at -Unknown- BPS"},
      {{"sem/BLALIVE.0", "sem/BLFROZEN.0"}, NodeState::kFrozen, "Task is frozen"},
      {{"sem/BLFROZEN.0", "sem/ZPINTERM.0"}, NodeState::kTerminal, "Brisklane in terminal mode"},
  };
  for (const Case& c : cases) {
    for (const std::string& file : c.files) Touch(file);
    Pass();
    EXPECT_EQ(Node(1).state, c.state) << c.line;
    EXPECT_EQ(NodeLine(1), c.line);
    for (const std::string& file : c.files) Remove(file);
    Pass();  // back to inactive, so that every case starts a stay of its own
  }
  // The files above belong to node 1 alone, so its neighbour must not have changed.
  EXPECT_EQ(NodeLine(2), "Task is inactive");
}

TEST_F(TaskMonitorTest, TaskNumbersFollowTheMacrosOfTheNames) {
  // Raised from the fixture's 4 so that nodes 10 and 11 are among the visible ones.
  state.config.record.Set(cfg::kVisibleNodes, 11);
  // $TASK$: node 11 is mailer task 10, whose work files end in "0A".
  WriteTaskStatus({DefaultWithNames(Dos("sem"), "$TASK$")});
  Touch("sem/BLALIVE.10");
  // The semaphore carries its task number in decimal and the work file in hexadecimal, so
  // BLALIVE.10 and the ending 0A both mean task 10.
  Touch("sem/X1234567.80A");
  Pass();
  EXPECT_EQ(Node(11).state, NodeState::kMailSession);
  EXPECT_EQ(Node(10).state, NodeState::kInactive);

  // $NODE$: node 10 is task 10; the terminal semaphore uses the task number too.
  WriteTaskStatus({DefaultWithNames(Dos("sem"), "$NODE$")});
  // The files of the first half are still there. With $NODE$ they belong to node 10 instead of
  // node 11, and the terminal semaphore outranks them.
  Touch("sem/ZPINTERM.10");
  Pass();
  EXPECT_EQ(Node(10).state, NodeState::kTerminal);
  EXPECT_EQ(Node(11).state, NodeState::kInactive);
}

TEST_F(TaskMonitorTest, RecordsFallBackToTheDefaultRecordAndBuiltInTexts) {
  TaskStatusRecord defaults = DefaultWithNames(Dos("sem"), "$NODE$");
  defaults.Set(f::kTaskInactive, "Nothing on $NODE$");  // not a macro of templates
  // This record sets only its node number and one text. What it lacks is filled in from two
  // sources: semaphore names come from the default record, but an empty text gives the built-in
  // one and not the default record's "Nothing on $NODE$".
  TaskStatusRecord node2;
  node2.Set(f::kNode, 2);
  node2.Set(f::kWaitingCall, "Node two waits (%STATUS%)");
  WriteTaskStatus({node2, defaults});
  Touch("sem/BLALIVE.2");
  Touch("sem/BLSCAN.2");
  Pass();
  // Node 1 has no record of its own, so the default record serves it whole, including its inactive
  // text.
  EXPECT_EQ(NodeLine(1), "Nothing on $NODE$");
  EXPECT_EQ(NodeLine(2), "Node two waits (Rescanning)");  // names from the default record
  Remove("sem/BLALIVE.2");
  Pass();
  EXPECT_EQ(NodeLine(2), "Task is inactive");  // an empty template: the built-in text
}

// SEMAFORE.MGR is kept between passes; a copy must never outlive a change, whether
// the file was just written (same size, same second) or had long been settled and is
// replaced by one with the same size and time.
TEST_F(TaskMonitorTest, AChangedTaskStatusFileIsReadAgain) {
  // The texts passed in are all ten characters long, so the file keeps its size and a change of
  // size cannot give the rewrite away.
  auto write_inactive_text = [this](const std::string& text) {
    TaskStatusRecord defaults = DefaultWithNames(Dos("sem"), "$NODE$");
    defaults.Set(f::kTaskInactive, text);
    WriteTaskStatus({defaults});
  };
  write_inactive_text("First text");
  Pass();
  EXPECT_EQ(NodeLine(1), "First text");
  write_inactive_text("Other text");
  Pass();
  EXPECT_EQ(NodeLine(1), "Other text");
  std::time_t settled = std::time(nullptr) - 3600;
  dir.SetTime("mgr/SEMAFORE.MGR", settled);
  // Lets the monitor take in the file with its hour-old stamp. The rewrite below then gets the
  // same size and the same stamp, so those two alone cannot reveal the change.
  Pass();
  write_inactive_text("Third text");
  dir.SetTime("mgr/SEMAFORE.MGR", settled);
  Pass();
  EXPECT_EQ(NodeLine(1), "Third text");
}

TEST_F(TaskMonitorTest, WaitingStatusMacro) {
  WriteTaskStatus({});
  TaskStatusRecord record = BuiltInTaskStatus(Dos("sem"));
  // The macro is written in small letters here and must be replaced just like %STATUS%.
  record.Set(f::kWaitingCall, "Waiting: %status%");
  WriteTaskStatus({record});
  Touch("sem/BLALIVE.0");
  Pass();
  EXPECT_EQ(NodeLine(1), "Waiting: Idle");
  Touch("sem/BLINSESS.0");
  Pass();
  EXPECT_EQ(NodeLine(1), "Waiting: Answering a call");
  // BLINSESS.0 still exists, yet with this file beside it the status goes back from answering to
  // idle, and the waiting text stays in use.
  Touch("sem/OUT.`00");
  Pass();
  EXPECT_EQ(NodeLine(1), "Waiting: Idle");
}

TEST(RecentAddresses, FirstFreeOrEqualEntryAndTheOldestDropped) {
  std::array<std::string, kRecentAddressCount> recent;
  for (int i = 1; i <= 50; ++i) RememberRecentAddress(recent, "2:5020/" + std::to_string(i));
  // The list is full, but this address is already entry 6. It keeps its place: nothing moves and
  // nothing is dropped.
  RememberRecentAddress(recent, "2:5020/7");
  EXPECT_EQ(recent[6], "2:5020/7");
  EXPECT_EQ(recent[49], "2:5020/50");
  // A new address in a full list shifts the entries down by one. Entry 0 held 2:5020/1, which is
  // lost; 2:5020/50 moves from 49 to 48, and the new address takes 49.
  RememberRecentAddress(recent, "2:5020/51");
  EXPECT_EQ(recent[0], "2:5020/2");
  EXPECT_EQ(recent[48], "2:5020/50");
  EXPECT_EQ(recent[49], "2:5020/51");
}

class SessionTest : public MonitorFixture {
 protected:
  // Brings node 1 into the waiting state without session lines, so that the next pass sees a
  // change from waiting to a session.
  void SetUp() override {
    WriteTaskStatus({});
    Touch("sem/BLALIVE.0");
    Pass(false);
  }
  // The remote address is looked up during this pass, so a test must have its recent addresses,
  // password file, nodelist and rules in place before the call.
  void StartSession() {
    Touch(WorkFile(kRemote, 0));
    Pass();
  }
  void WriteNodelistWith(const FidoAddress& address) {
    NodelistEntry entry;
    entry.address = address;
    entry.system_name = "Brisk BBS";
    entry.location = "Moscow";
    entry.sysop = "Ivan Petrov";
    entry.phone = "7-095-555-1234";
    entry.speed = 33600;
    NodelistEntry other = entry;
    // A second system with another address, placed first, so that the lookup cannot succeed by
    // simply taking the first entry.
    other.address = FidoAddress{1, 1, 1, 0};
    std::vector<NodelistEntry> entries = {other, entry};
    std::string error;
    ASSERT_TRUE(WriteNodelistIndex(dir.Path("nodelist"), entries, {}, &error)) << error;
  }
};

TEST_F(SessionTest, RemoteFromRecentAddressesStartsAndEndsTheSession) {
  // This address does not match the work file's name, so the search has to go on to the next
  // entry.
  state.data.recent_addresses[0] = "1:2/3";
  state.data.recent_addresses[1] = "2:5020/1042";
  StartSession();
  EXPECT_EQ(Node(1).remote_address, "2:5020/1042");
  // The recent list supplies an address only; without a nodelist the system name and the speed
  // keep their placeholder texts.
  EXPECT_EQ(NodeLine(1), "Mail session with -Unlisted- (2:5020/1042) at -Unknown- BPS");
  EXPECT_EQ(CountLog("~ Task 0: Mail session started with 2:5020/1042"), 1);
  EXPECT_FALSE(Node(1).session_pending);
  Pass();  // an ongoing handled session is left alone
  EXPECT_EQ(CountLog("~ Task 0: Mail session started with 2:5020/1042"), 1);

  Remove(WorkFile(kRemote, 0));
  Pass();
  EXPECT_EQ(CountLog("~ Task 0: Mail session ended with 2:5020/1042"), 1);
  EXPECT_EQ(NodeLine(1), "Waiting for a call or event");
  EXPECT_EQ(state.data.recent_addresses[2], "");  // already known: not entered twice
}

TEST_F(SessionTest, RemoteFromPasswordFile) {
  ByteRecord records(36);
  // Zone, net and node are 16-bit values at offsets 18, 20 and 22.
  records.SetU16(18, 2);
  records.SetU16(20, 5020);
  records.SetU16(22, 1042);
  dir.WriteBytes("zp/PASSWORD.CFG", records.raw());
  StartSession();
  EXPECT_EQ(Node(1).remote_address, "2:5020/1042");
  // An address found elsewhere is entered in the recent list, where a later session can find it.
  EXPECT_EQ(state.data.recent_addresses[0], "2:5020/1042");
}

TEST_F(SessionTest, RemoteFromTheNodelistWalkFillsTheSystemMacros) {
  WriteNodelistWith(kRemote);
  StartSession();
  EXPECT_EQ(NodeLine(1), "Mail session with Brisk BBS (2:5020/1042) at 33600 BPS");
  EXPECT_EQ(state.data.recent_addresses[0], "2:5020/1042");
  EXPECT_EQ(CountLog("+ Node 1: Mail session with Brisk BBS (2:5020/1042) at 33600 BPS"), 1);
}

TEST_F(SessionTest, UnlistedRemote) {
  // The index now holds 2:5020/9 and 1:1/1, and neither fits the work file of 2:5020/1042.
  WriteNodelistWith(FidoAddress{2, 5020, 9, 0});
  StartSession();
  EXPECT_EQ(Node(1).remote_address, "an unlisted system");
  EXPECT_EQ(CountLog("? Remote address wasn't found from ZenoPost nodelist database"), 1);
  EXPECT_EQ(CountLog("~ Task 0: Mail session started with an unlisted system"), 1);
  // The session still starts, but the substitute text is no address and must not enter the recent
  // list.
  EXPECT_EQ(state.data.recent_addresses[0], "");
}

TEST_F(SessionTest, TextWithoutAddressStartsNoSessionAndIsLookedUpOnce) {
  TaskStatusRecord record = BuiltInTaskStatus(Dos("sem"));
  // The text shows the system but no address, which is enough to keep the session from being
  // started.
  record.Set(f::kSession, "In session with %SYSTEM%");
  WriteTaskStatus({record});
  FieldRecord rule{ByteRecord(kRuleSize)};
  rule.Set(rule_field::kStatement, 2);
  rule.Set(rule_field::kStatementArgument, "*");
  // The rule applies to any address, so SESSION.NOW would appear if the rules ran; its absence
  // below shows that they did not.
  rule.Set(rule_field::kActionArgument, Dos("sem") + "SESSION.NOW");
  state.config.record.SetRule(0, rule);
  StartSession();
  // The second pass finds the session still pending. The log line must stay at one, so the failed
  // lookup is not repeated.
  Pass();
  EXPECT_EQ(NodeLine(1), "In session with -Unlisted-");
  EXPECT_TRUE(Node(1).session_pending);
  EXPECT_EQ(CountLog("? Remote address wasn't found from ZenoPost nodelist database"), 1);
  EXPECT_EQ(CountLog("~ Task 0: Mail session started with an unlisted system"), 0);
  EXPECT_FALSE(dir.Exists("sem/SESSION.NOW"));
}

TEST_F(SessionTest, MailSessionRules) {
  // Builds a rule for statement 2, the mail session, with the address it applies to, an action
  // number and the action's argument.
  auto rule = [](const char* address, int action, const std::string& argument) {
    FieldRecord r{ByteRecord(kRuleSize)};
    r.Set(rule_field::kStatement, 2);
    r.Set(rule_field::kStatementArgument, address);
    r.Set(rule_field::kAction, static_cast<uint16_t>(action));
    r.Set(rule_field::kActionArgument, argument);
    return r;
  };
  ConfigRecord& config = state.config.record;
  config.SetRule(0, rule("2:5020/1042", 0, Dos("sem") + "BRISK.NOW"));
  config.SetRule(1, rule("*", 20, Dos("sem") + "ANY.NOW"));  // action 20: Create semaphore
  config.SetRule(2, rule("2:5020/1042", 2, "2:5020/1"));
  // This address is not the remote's, so OTHER.NOW must not appear.
  config.SetRule(3, rule("1:1/1", 0, Dos("sem") + "OTHER.NOW"));
  // An argument that is no number is logged as invalid and does not stop the rules: the next one,
  // with 77, still takes effect.
  config.SetRule(4, rule("*", 1, "x7"));
  config.SetRule(5, rule("*", 1, "77"));
  std::vector<FidoAddress> polls;
  // Set on the monitor's own hooks, not on the fixture's hooks member.
  state.monitor.hooks.forced_poll = [&](const FidoAddress& a) { polls.push_back(a); };
  state.data.recent_addresses[0] = "2:5020/1042";
  StartSession();
  EXPECT_TRUE(dir.Exists("sem/BRISK.NOW"));
  EXPECT_TRUE(dir.Exists("sem/ANY.NOW"));
  EXPECT_FALSE(dir.Exists("sem/OTHER.NOW"));
  ASSERT_EQ(polls.size(), 1u);
  EXPECT_EQ(polls[0], (FidoAddress{2, 5020, 1, 0}));
  EXPECT_EQ(CountLog("  Mail session with: '2:5020/1042'; forced poll=2:5020/1"), 1);
  EXPECT_EQ(CountLog("  Mail session with: '*'; invalid errorlevel value"), 1);
  EXPECT_EQ(end.errorlevels, std::vector<int>{77});
  EXPECT_EQ(state.exit_message, "Mail session with: '*'; errorlevel=77; exiting");
  // The fake clock adds up the time slept, so the pause of at least half a second costs the test
  // no real time.
  EXPECT_GE(sf.clock.slept_ms(), 500);

  // Outside the session the semaphores go again.
  config.SetRule(5, FieldRecord(ByteRecord(kRuleSize)));
  Remove(WorkFile(kRemote, 0));
  Pass();
  EXPECT_FALSE(dir.Exists("sem/BRISK.NOW"));
  EXPECT_FALSE(dir.Exists("sem/ANY.NOW"));
}

TEST_F(SessionTest, AnnounceClearSetsLinesWithoutSessionLines) {
  Touch(WorkFile(kRemote, 0));
  // Without the announcement the state and the node's "+" line are set as usual, but the "~" lines
  // for the start and end of a session are left out.
  Pass(false);
  EXPECT_EQ(Node(1).state, NodeState::kMailSession);
  EXPECT_EQ(CountLog("~ Task 0: Mail session started with an unlisted system"), 0);
  EXPECT_EQ(CountLog("+ Node 1: Mail session with -Unlisted- (an unlisted system) at "
                     "-Unknown- BPS"),
            1);
  Remove(WorkFile(kRemote, 0));
  Pass(false);
  EXPECT_EQ(CountLog("~ Task 0: Mail session ended with an unlisted system"), 0);
}

TEST_F(TaskMonitorTest, LongTextsAreCutAndOnlyVisibleChangesLogged) {
  TaskStatusRecord record = BuiltInTaskStatus(Dos("sem"));
  record.Set(f::kTaskInactive, "$[LONGTEXT]");
  WriteTaskStatus({record});
  // A node's text area runs from column 11 to column 79, which is 69 characters. The value of 80
  // is cut to that, and its letters come out as capitals.
  std::string text(79, 'a');
  {
    ScopedEnv env("LONGTEXT", text + "b");
    Pass(false);
  }
  EXPECT_EQ(NodeLine(1), std::string(69, 'A'));
  EXPECT_EQ(CountLog("+ Node 1: " + std::string(69, 'A')), 1);
  {
    ScopedEnv env("LONGTEXT", std::string(69, 'a') + "c");  // the 70th character changes
    Pass();
  }
  EXPECT_EQ(CountLog("+ Node 1: " + std::string(69, 'A')), 1);
  EXPECT_EQ(LogLines().size(), 4u);  // the first line of each of the four nodes

  // The indicator takes two columns, so the text starts at column 13 and 67 characters remain. The
  // visible text is now a different one and is logged once more.
  state.switches.indicator = true;
  {
    ScopedEnv env("LONGTEXT", text);
    Pass();
  }
  EXPECT_EQ(NodeLine(1, 13), std::string(67, 'A'));
  EXPECT_EQ(CountLog("+ Node 1: " + std::string(67, 'A')), 1);
}

TEST_F(TaskMonitorTest, SemaphoreDebugLines) {
  WriteTaskStatus({});
  log.SetDebug(false, true);
  // One node only, so the expected lines are not followed by the same search for its neighbours.
  state.config.record.Set(cfg::kVisibleNodes, 1);
  Pass();
  std::string sem = Dos("sem");
  std::vector<std::string> expected = {
      "\xFE [sDebug] Searching for node 1/task 0 semaphores",
      "\xFE [sDebug] Mailer alive: '" + sem + "BLALIVE.0'",
      "\xFE [sDebug] Mail session: '" + sem + "BLINSESS.0'",
      "\xFE [sDebug]  Task frozen: '" + sem + "BLFROZEN.0'",
      "\xFE [sDebug]  User online: '" + sem + "RABUSY.1'",
  };
  std::vector<std::string> lines = LogLines();
  // Drops whatever was logged after the five expected lines. The minimum keeps a shorter log from
  // being padded with empty lines, so a missing line shows up as such.
  lines.resize(std::min(lines.size(), expected.size()));
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace zpm
