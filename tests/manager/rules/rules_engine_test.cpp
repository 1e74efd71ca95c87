// The semaphore rules: keyword arguments, every statement and the actions that
// matter, which rules each pass evaluates, the node status rules the monitor asks
// for, real child programs and hostile rule records.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/config/rule_record.h"
#include "foundation/records/rule_arguments.h"
#include "foundation/records/task_status_record.h"
#include "foundation/records/users_online_record.h"
#include "foundation/run/semaphores.h"
#include "manager/bbs/bbs_records.h"
#include "manager/monitor/task_monitor.h"
#include "manager/netmail/stored_message.h"
#include "manager/rules/rules_engine.h"
#include "platform/files/dos_path.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/launch_fixtures.h"

namespace zpm {
namespace {

namespace st = rule_statement;
namespace ac = rule_action;

// Statement and action are stored as 16-bit words. The program part is not set here; a test that
// needs one adds it with Put() before it stores the rule.
FieldRecord MakeRule(int statement, const std::string& statement_argument, int action,
                     const std::string& action_argument) {
  FieldRecord rule(kRuleSize);
  rule.Set(rule_field::kStatement, static_cast<uint16_t>(statement));
  rule.Set(rule_field::kStatementArgument, statement_argument);
  rule.Set(rule_field::kAction, static_cast<uint16_t>(action));
  rule.Set(rule_field::kActionArgument, action_argument);
  return rule;
}

// Gives the tests two ways into the engine: Evaluate() runs one rule directly, while RegularPass()
// and RescanPass() go through the hooks over the rules stored with SetRule(). As the class is
// itself a ManagerFixture, the tests use its state, log and context by their plain names.
// Conditions and results are mostly files in the semaphore directory.
class RulesTest : public ::testing::Test, public test::ManagerFixture {
 protected:
  RulesTest() {
    // PutMessage() addresses its messages to net 280, node 4711, so they are mail for this system.
    state.akas[0] = FidoAddress{2, 280, 4711, 0};
    FieldRecord user = state.config.record.User(0);
    user.Set(user_field::kName, "Fred Sysop");
    state.config.record.SetUser(0, user);
    // Logged() reads the file on disk, so the log has to be open before a rule writes to it.
    log.OpenLog("ZPMGR", false);
    ConnectRules(context);
  }

  // Semaphore 1 + name, as a rule names its files.
  std::string Sem(const std::string& name) const { return context.Semaphore1() + name; }
  void Touch(const std::string& name) { dir().Write("sem/" + name, ""); }
  bool Exists(const std::string& name) { return installation.dir().Exists("sem/" + name); }

  void SetRule(int slot, const FieldRecord& rule) { state.config.record.SetRule(slot, rule); }
  bool Evaluate(const FieldRecord& rule, bool report = true) {
    return EvaluateRule(context, report, rule);
  }
  void RegularPass() { hooks.rules_regular_pass(); }
  void RescanPass() { hooks.rules_rescan_pass(); }

  // The log file's texts after the log character and the time.
  std::vector<std::string> Logged() const {
    // The first 12 columns hold the log character and the time. A shorter line is kept whole
    // instead of being dropped.
    std::vector<std::string> texts;
    for (const std::string& line : installation.LogLines()) {
      texts.push_back(line.size() > 12 ? line.substr(12) : line);
    }
    return texts;
  }
  // Compares whole texts, so a line with anything added does not count, and an expected 1 also
  // rules out a repeated action.
  int LogCount(const std::string& text) const {
    std::vector<std::string> lines = Logged();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
  // Capitals are used for the comparison only; the names returned are those on disk.
  std::vector<std::string> Messages() {
    std::vector<std::string> names;
    for (const std::string& name : installation.dir().List("netmail")) {
      if (UpperAscii(name).find(".MSG") != std::string::npos) names.push_back(name);
    }
    return names;
  }
  void PutMessage(int number, const std::string& to, const std::string& from) {
    MessageHeader header;
    header.Set(msg_field::kToUserName, to);
    header.Set(msg_field::kFromUserName, from);
    header.Set(msg_field::kDestNet, 280);
    header.Set(msg_field::kDestNode, 4711);
    dir().WriteBytes("netmail/" + std::to_string(number) + ".MSG", MessageBytes(header, ""));
  }
  // RemoteAccess with these callers (line, name) logged in.
  void Callers(const std::vector<std::pair<int, std::string>>& callers) {
    // A caller takes two things: a record in USERON.BBS and a RABUSY file for the line. A new call
    // replaces the records but leaves older RABUSY files in place, so a test that logs somebody
    // out has to remove that file itself.
    state.config.record.Set(cfg::kBbsSoftware, bbs_software::kRemoteAccess);
    std::vector<uint8_t> bytes;
    for (const auto& [line, name] : callers) {
      UsersOnlineRecord r;
      r.Set(useron_field::kUserName, name);
      r.Set(useron_field::kLine, static_cast<uint8_t>(line));
      bytes.insert(bytes.end(), r.raw().begin(), r.raw().end());
      Touch("RABUSY." + std::to_string(line));
    }
    dir().WriteBytes("sem/USERON.BBS", bytes);
  }
};

// The keyword is found at any place and in either case, and its value ends at the next blank:
// "/F=HELLO.TXT 1-3" gives "HELLO.TXT" and leaves "1-3". What is left is trimmed at both ends.
TEST(RuleArguments, KeywordsValuesAndTheRest) {
  struct Case {
    std::string argument, keyword, value, rest;
  } cases[] = {
      {"JOHN DOE /N=1-3", "/N=", "1-3", "JOHN DOE"},
      {"/n=2,4 Backup running", "/N=", "2,4", "Backup running"},
      {"  Text only  ", "/N=", "", "Text only"},
      {"/E=100", "/E=", "100", ""},
      {"/F=HELLO.TXT 1-3", "/F=", "HELLO.TXT", "1-3"},
      {"tail /N=", "/N=", "", "tail"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeywordValue(c.argument, c.keyword), c.value) << c.argument;
    EXPECT_EQ(WithoutKeyword(c.argument, c.keyword), c.rest) << c.argument;
  }
  // In a name pattern an underscore stands for a blank, and blanks at the end are cut: "Fred__"
  // becomes "Fred". A pattern with nothing left, or no keyword at all, becomes "*".
  EXPECT_EQ(NetmailNamePattern("/t=Fred_Sysop /F=Joe_Remote", "/T="), "Fred Sysop");
  EXPECT_EQ(NetmailNamePattern("/t=Fred_Sysop /F=Joe_Remote", "/F="), "Joe Remote");
  EXPECT_EQ(NetmailNamePattern("/T=Fred__ /F=", "/T="), "Fred");
  EXPECT_EQ(NetmailNamePattern("/T=Fred__ /F=", "/F="), "*");
  EXPECT_EQ(NetmailNamePattern("/T=___", "/T="), "*");
  EXPECT_EQ(NetmailNamePattern("nothing", "/T="), "*");
}

// 0101h counts as statement 1 and 0105h as action 5, since the high byte is ignored. Unknown
// numbers do not reject the rule: the statement becomes inactive and the action falls back to
// creating a semaphore.
TEST(RuleRecord, OnlyTheLowByteCountsAndUnknownKindsFallBack) {
  struct Case {
    uint16_t statement, action;
    int as_statement, as_action;
  } cases[] = {
      {7, 20, st::kInactive, ac::kCreateSemaphore},
      {0x0101, 0x0105, st::kIfExists, ac::kDisplay},
      {4, 11, st::kIfUserOnline, ac::kForceMailerExit},
      {0xFFFF, 12, st::kInactive, ac::kCreateSemaphore},
  };
  for (const Case& c : cases) {
    FieldRecord rule(kRuleSize);
    rule.Set(rule_field::kStatement, c.statement);
    rule.Set(rule_field::kAction, c.action);
    EXPECT_EQ(StatementOf(rule), c.as_statement) << c.statement;
    EXPECT_EQ(ActionOf(rule), c.as_action) << c.action;
  }
}

// The rule is evaluated two times on purpose. The first run removes the semaphore, so the second
// finds no condition and writes neither a second log line nor a second message.
TEST_F(RulesTest, IfExistsForcedPollConsumesItsSemaphoreAndPollsOnce) {
  FieldRecord rule = MakeRule(st::kIfExists, Sem("POLL.NOW"), ac::kForcedPoll, "2:200/100");
  Touch("POLL.NOW");
  Evaluate(rule);
  Evaluate(rule);
  EXPECT_FALSE(Exists("POLL.NOW"));
  EXPECT_EQ(LogCount("Found: '" + Sem("POLL.NOW") + "'; forced poll=2:200/100"), 1);
  EXPECT_EQ(LogCount("Semaphore '" + dir().Path("sem/POLL.NOW") + "' found"), 1);  // host path
  EXPECT_TRUE(ShowsLine("Waiting for new mail or files"));
  EXPECT_EQ(Messages().size(), 1u);

  // An address without a zone gives no poll message, but the semaphore is used up all the same, so
  // the faulty rule does not fire again on the next pass.
  Touch("POLL.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("POLL.NOW"), ac::kForcedPoll, "200/100"));  // no zone
  EXPECT_FALSE(Exists("POLL.NOW"));
  EXPECT_EQ(Messages().size(), 1u);
}

// The macro is expanded, the name ends at the first blank and small letters find the file in
// capitals. The removal has to work on that same resolved name: if it used the raw argument, the
// file would stay and the second evaluation would fire again.
TEST_F(RulesTest, ASemaphoreNamedWithAMacroIsConsumedAsTheTestFoundIt) {
  test::ScopedEnv env("RULESEM", context.Semaphore1());
  FieldRecord rule =
      MakeRule(st::kIfExists, "$[RULESEM]macro.now and words", ac::kDisplay, "Macro rule fired");
  Touch("MACRO.NOW");
  Evaluate(rule);
  Evaluate(rule);
  EXPECT_FALSE(Exists("MACRO.NOW"));
  EXPECT_EQ(LogCount("Macro rule fired"), 1);
}

// Without an argument a log entry has nothing to write, so the rule does not fire and its
// semaphore stays. A beep needs no argument, so the same empty field lets it fire and consume the
// file.
TEST_F(RulesTest, AnEmptyActionArgumentDisablesAllButBeepAndExecute) {
  Touch("LOG.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("LOG.NOW"), ac::kLogEntry, ""));
  EXPECT_TRUE(Exists("LOG.NOW"));

  Touch("BEEP.NOW");
  int before = screen_fixture.speaker.signals();
  Evaluate(MakeRule(st::kIfExists, Sem("BEEP.NOW"), ac::kBeep, ""));
  EXPECT_FALSE(Exists("BEEP.NOW"));
  EXPECT_EQ(screen_fixture.speaker.signals(), before + 1);
}

// The created file follows the condition, so the file named by the statement must stay; consuming
// it would make the condition false at the next evaluation. The log and display actions happen
// once and do consume theirs.
TEST_F(RulesTest, CreateSemaphoreKeepsTheStatementFileAndLogAndDisplayDiffer) {
  Touch("IN.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("IN.NOW"), ac::kCreateSemaphore, Sem("OUT.NOW")));
  EXPECT_TRUE(Exists("IN.NOW"));
  EXPECT_TRUE(Exists("OUT.NOW"));

  Touch("A.NOW");
  Touch("B.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("A.NOW"), ac::kLogEntry, "Only in the log"));
  Evaluate(MakeRule(st::kIfExists, Sem("B.NOW"), ac::kDisplay, "Shown and logged"));
  EXPECT_EQ(LogCount("Only in the log"), 1);
  EXPECT_FALSE(ShowsLine("Only in the log"));
  EXPECT_EQ(LogCount("Shown and logged"), 1);
  EXPECT_TRUE(ShowsLine("Shown and logged"));
  EXPECT_FALSE(Exists("A.NOW"));
  EXPECT_FALSE(Exists("B.NOW"));
}

// Two evaluations are needed: the first goes through statement and action, and the second, with
// its empty argument, brings out the line about no action being defined.
TEST_F(RulesTest, DebugLinesTellWhatTheEvaluationDid) {
  log.SetDebug(true, true);
  Touch("DBG.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("DBG.NOW"), ac::kDisplay, "x"));
  Evaluate(MakeRule(st::kIfExists, Sem("DBG.NOW"), ac::kDisplay, ""));
  std::vector<std::string> lines = installation.LogLines();
  auto logged = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l[0] == '\xFE' && l.find(text) != std::string::npos;
    });
  };
  EXPECT_TRUE(logged("[Debug] Scanning statements"));
  EXPECT_TRUE(logged("[sDebug] Searching for '" + Sem("DBG.NOW") + "'"));
  EXPECT_TRUE(logged("[Debug] Scanning actions"));
  EXPECT_TRUE(logged("[Debug] No action defined, returning"));
}

// "4x" is not read as 4: the value is reported as invalid and the program goes on.
TEST_F(RulesTest, ExitWithAnErrorlevelEndsTheProgramOrReportsABadValue) {
  Touch("BAD.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("BAD.NOW"), ac::kExitWithErrorlevel, "4x"));
  EXPECT_EQ(LogCount("Found: '" + Sem("BAD.NOW") + "'; invalid errorlevel value"), 1);
  EXPECT_FALSE(end.errorlevel());

  Touch("EXIT.NOW");
  SetRule(3, MakeRule(st::kIfExists, Sem("EXIT.NOW"), ac::kExitWithErrorlevel, "42"));
  // Waits for the same file as the rule in slot 3. As that one ends the program, LATER must never
  // appear.
  SetRule(4, MakeRule(st::kIfExists, Sem("EXIT.NOW"), ac::kCreateSemaphore, Sem("LATER")));
  try {
    RegularPass();
    // Reached only if the pass returns. In the tests the end of the program arrives as a
    // ProgramEnded exception.
    FAIL() << "the rule did not end the program";
  } catch (const test::ProgramEnded& ended) {
    EXPECT_EQ(ended.errorlevel, 42);
  }
  EXPECT_FALSE(Exists("EXIT.NOW"));  // consumed first, so a restart does not exit again
  EXPECT_FALSE(Exists("LATER"));
  EXPECT_EQ(state.exit_message, "Found: '" + Sem("EXIT.NOW") + "'; errorlevel=42; exiting");
  // The program sleeps for at least half a second before it ends.
  EXPECT_GE(clock().slept_ms(), 500);
}

// Semaphores made by netmail rules follow the mail: the rescan pass creates the file while a
// matching message exists and removes it when none does. The regular pass leaves these rules
// alone.
TEST_F(RulesTest, NetmailRulesRunOnlyInTheRescanPassAndMirrorTheCondition) {
  SetRule(0, MakeRule(st::kIfExistsNetmail, "/T=Fred_Sysop /F=Joe_Remote", ac::kCreateSemaphore,
                      Sem("MAIL.FOR")));
  SetRule(1, MakeRule(st::kIfExistsNetmail, "/F=Somebody_Else", ac::kCreateSemaphore,
                      Sem("MAIL.ELSE")));
  PutMessage(1, "Fred Sysop", "Joe Remote");
  RegularPass();
  EXPECT_FALSE(Exists("MAIL.FOR"));
  RescanPass();
  EXPECT_TRUE(Exists("MAIL.FOR"));
  EXPECT_FALSE(Exists("MAIL.ELSE"));

  // No message matches the rule in slot 1, so its file has to go even though it was put there by
  // hand and not by the rule.
  Touch("MAIL.ELSE");
  std::remove(dir().Path("netmail/1.MSG").c_str());
  RescanPass();
  EXPECT_FALSE(Exists("MAIL.FOR"));
  EXPECT_FALSE(Exists("MAIL.ELSE"));
}

// The rule fires both times, but only the second pattern matches the stored message, so the
// indicator depends on what the scan finds and not on the rule having fired.
TEST_F(RulesTest, ScanNetmailActionLightsTheMailIndicator) {
  PutMessage(1, "Fred Sysop", "Joe Remote");
  Touch("SCAN.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("SCAN.NOW"), ac::kScanNetmail, "/F=Nobody"));
  EXPECT_FALSE(state.loop.mail_waiting);
  Touch("SCAN.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("SCAN.NOW"), ac::kScanNetmail, "/F=Joe_Remote"));
  EXPECT_TRUE(state.loop.mail_waiting);
}

// The passes must not touch such a rule. The monitor asks through its own hook, node by node, and
// gets the text without the "/N=" part, or no value when the node is not listed or the file is
// absent.
TEST_F(RulesTest, NodeStatusRulesBelongToTheMonitorNotToThePasses) {
  SetRule(0,
          MakeRule(st::kIfExists, Sem("BACKUP.NOW"), ac::kChangeNodeStatus, "Backup running /N=2"));
  Touch("BACKUP.NOW");
  RegularPass();
  RescanPass();
  EXPECT_FALSE(ShowsLine("Semaphore '" + Sem("BACKUP.NOW") + "' found"));

  auto& node_status = state.monitor.hooks.node_status_rule;
  FieldRecord rule = state.config.record.Rule(0);
  EXPECT_EQ(node_status(rule, 2), std::optional<std::string>("Backup running"));
  EXPECT_EQ(node_status(rule, 1), std::nullopt);
  EXPECT_TRUE(Exists("BACKUP.NOW"));  // the status lasts while the file does
  std::remove(dir().Path("sem/BACKUP.NOW").c_str());
  EXPECT_EQ(node_status(rule, 2), std::nullopt);
}

// A text of 58 characters leaves 2 of the field's 60, too few even for "/N=". A missing list
// therefore has to mean every node by itself and cannot be made by adding one to the argument.
TEST_F(RulesTest, NodeStatusWithoutAListIsForEveryNodeHoweverLongTheText) {
  std::string long_text(58, 'L');  // no room left for an appended list
  Touch("LONG.NOW");
  FieldRecord rule = MakeRule(st::kIfExists, Sem("LONG.NOW"), ac::kChangeNodeStatus, long_text);
  for (int node : {1, 7, 15}) {
    EXPECT_EQ(EvaluateNodeStatusRule(context, rule, node), long_text) << node;
  }
}

// Follows the rule through the monitor itself: the text is logged for node 2 and sets its state,
// while node 1 keeps its own.
TEST_F(RulesTest, TheMonitorShowsTheRuleTextOnTheListedNode) {
  ASSERT_TRUE(WriteTaskStatusFile(installation.ManagerDir() + "SEMAFORE.MGR", {}));
  SetRule(5,
          MakeRule(st::kIfExists, Sem("BACKUP.NOW"), ac::kChangeNodeStatus, "Backup running /N=2"));
  Touch("BACKUP.NOW");
  MonitorTasks(context, true);
  EXPECT_EQ(LogCount("Node 2: Backup running"), 1);
  EXPECT_EQ(state.monitor.Node(2).state, NodeState::kRuleStatus);
  EXPECT_NE(state.monitor.Node(1).state, NodeState::kRuleStatus);
  // Nothing resets the node here; the next MonitorTasks() call has to notice by itself that the
  // condition has gone.
  std::remove(dir().Path("sem/BACKUP.NOW").c_str());
  MonitorTasks(context, true);
  EXPECT_NE(state.monitor.Node(2).state, NodeState::kRuleStatus);
}

TEST_F(RulesTest, UserOnlineRulesGoLineByLine) {
  Callers({{2, "John Doe"}, {5, "Jane Roe"}});
  FieldRecord display = MakeRule(st::kIfUserOnline, "JOHN DOE /N=1-3", ac::kDisplay, "John is on");
  Evaluate(display);
  EXPECT_EQ(LogCount("John is on"), 1);
  Evaluate(MakeRule(st::kIfUserOnline, "John Doe /N=3-9", ac::kDisplay, "wrong line"));
  Evaluate(MakeRule(st::kIfUserOnline, "/N=1-9", ac::kDisplay, "nobody"));  // no name
  EXPECT_EQ(LogCount("wrong line"), 0);
  EXPECT_EQ(LogCount("nobody"), 0);

  // With this statement, too, the created file follows the condition: it appears while John is on
  // one of the listed lines and goes when he has left.
  FieldRecord mark =
      MakeRule(st::kIfUserOnline, "john doe /N=1,2", ac::kCreateSemaphore, Sem("JOHN.ON"));
  Evaluate(mark);
  EXPECT_TRUE(Exists("JOHN.ON"));
  Callers({{5, "Jane Roe"}});
  // The new USERON.BBS no longer lists John, but the busy file of his line is left over from the
  // first Callers() call.
  std::remove(dir().Path("sem/RABUSY.2").c_str());
  Evaluate(mark);
  EXPECT_FALSE(Exists("JOHN.ON"));
  EXPECT_TRUE(installation.dir().Exists("mgr"));  // nothing named by the statement went
}

TEST_F(RulesTest, OnlineMessagesGoToListedLinesWithACaller) {
  Callers({{2, "John Doe"}, {3, "Jane Roe"}});
  Touch("TELL.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("TELL.NOW"), ac::kSendOnlineMessage, "/F=Backup 1-2,4"));
  EXPECT_TRUE(Exists("NODE2.RA"));
  EXPECT_NE(installation.dir().Read("sem/NODE2.RA").find("Backup"), std::string::npos);
  for (const char* none : {"NODE1.RA", "NODE3.RA", "NODE4.RA"}) EXPECT_FALSE(Exists(none));

  // An argument of "2" has a line but no "/F=" text. The rule still consumes its semaphore.
  Touch("TELL.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("TELL.NOW"), ac::kSendOnlineMessage, "2"));  // no text
  EXPECT_FALSE(Exists("TELL.NOW"));
  EXPECT_EQ(keyboard().pending_keys(), 0);
}

// Without a list the exit goes to the tasks that have an alive file. Task 2 has none, and task 100
// gets nothing although its file exists. The file written is ZPEXIT, the task number, then the
// errorlevel as extension.
TEST_F(RulesTest, ForcedExitGoesToRunningListedTasks) {
  Touch("ZPALIVE.1");
  Touch("ZPALIVE.3");
  Touch("ZPALIVE.100");
  Touch("GO.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("GO.NOW"), ac::kForceMailerExit, "/E=100"));
  EXPECT_TRUE(Exists("ZPEXIT1.100"));
  EXPECT_TRUE(Exists("ZPEXIT3.100"));
  EXPECT_FALSE(Exists("ZPEXIT2.100"));
  EXPECT_FALSE(Exists("ZPEXIT100.100"));
  EXPECT_EQ(LogCount("Forcing mailer task 3 return to the operating system"), 1);

  Touch("GO.NOW");
  // The list 3-5 takes in task 3 and leaves out task 1, which is also running. The new errorlevel
  // in the extension keeps these files apart from those of the first rule.
  Evaluate(MakeRule(st::kIfExists, Sem("GO.NOW"), ac::kForceMailerExit, "/e=7 3-5"));
  EXPECT_TRUE(Exists("ZPEXIT3.7"));
  EXPECT_FALSE(Exists("ZPEXIT1.7"));
}

// Both tasks have already reported as frozen, so the first wait ends without a key. Task 5 is
// listed but has no alive file, so it is neither asked to freeze nor waited for.
TEST_F(RulesTest, FreezeWaitsForEachTaskAndEscLetsThemGo) {
  Touch("ZPALIVE.1");
  Touch("ZPALIVE.2");
  Touch("ZPFROZEN.1");
  Touch("ZPFROZEN.2");
  Touch("ICE.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("ICE.NOW"), ac::kFreezeMailer, "1-2,5"));
  EXPECT_TRUE(Exists("ZPFREEZE.1"));
  EXPECT_TRUE(Exists("ZPFREEZE.2"));
  EXPECT_FALSE(Exists("ZPFREEZE.5"));
  EXPECT_EQ(screen_fixture.buffer.At(2, 25).character, ' ');  // the prompt has gone

  // Task 2 no longer reports as frozen, so the second wait cannot end by itself. The old freeze
  // files go too, so that what is found at the end comes from the second run.
  std::remove(dir().Path("sem/ZPFROZEN.2").c_str());
  std::remove(dir().Path("sem/ZPFREEZE.1").c_str());
  std::remove(dir().Path("sem/ZPFREEZE.2").c_str());
  // The "x" must be read and ignored; Esc then ends the wait and withdraws the freeze files of
  // both tasks, including task 1, which had already frozen.
  keyboard().Pause(3000).Type("x{Esc}");
  Touch("ICE.NOW");
  Evaluate(MakeRule(st::kIfExists, Sem("ICE.NOW"), ac::kFreezeMailer, "1-2"));
  EXPECT_EQ(keyboard().pending_keys(), 0);
  EXPECT_FALSE(Exists("ZPFREEZE.1"));
  EXPECT_FALSE(Exists("ZPFREEZE.2"));
}

TEST_F(RulesTest, ExecuteRunsTheRulesProgramAsAChild) {
  test::WriteScript(
      dir(), "bin/BACKUP.BAT",
      "echo \"$@\" > '" + dir().Path("args") + "'\npwd > '" + dir().Path("cwd") + "'\n");
  // The action argument is empty: what to run stands in the program part of the record, so this
  // action needs no argument.
  FieldRecord rule = MakeRule(st::kIfExists, Sem("RUN.NOW"), ac::kExecuteUtility, "");
  ExternalProgram program;
  program.Set(program_field::kProgramFile, UpperAscii(dir().Path("bin/BACKUP.BAT")));
  // The blanks around the switches are cut before the start, so the script gets "-full" as its one
  // argument.
  program.Set(program_field::kSwitches, "  -full  ");
  // The program has to be in the record before SetRule() stores it in the configuration.
  rule.Put(rule_field::kProgramOffset, program);
  SetRule(9, rule);
  Touch("RUN.NOW");
  RegularPass();
  ASSERT_TRUE(dir().Exists("args"));
  EXPECT_EQ(dir().Read("args"), "-full\n");
  EXPECT_EQ(dir().Read("cwd"), dir().Path("bin") + "\n");  // run in its own directory
  EXPECT_FALSE(Exists("RUN.NOW"));
  EXPECT_EQ(LogCount("\xC0"
                     "Executing: '" +
                     UpperAscii(dir().Path("bin/BACKUP.BAT")) + " -full'"),
            1);
}

// Nobody is there to be told: a rule without a program fires (its semaphore goes) and
// says nothing.
TEST_F(RulesTest, ExecuteWithoutAProgramFiresWithoutAWord) {
  SetRule(9, MakeRule(st::kIfExists, Sem("RUN.NOW"), ac::kExecuteUtility, ""));
  Touch("RUN.NOW");
  RegularPass();
  EXPECT_FALSE(Exists("RUN.NOW"));
  // Each line is searched for a part of the text, since the wording around it does not matter
  // here.
  for (const std::string& text : Logged()) {
    EXPECT_EQ(text.find("Executing"), std::string::npos) << text;
    EXPECT_EQ(text.find("Program not defined"), std::string::npos) << text;
  }
}

// The passes over the damaged rules have no result to compare: they have to come back without
// leaving a field. The later part then builds one rule that does fire and checks exactly what it
// shows.
TEST_F(RulesTest, HostileRecordsStayInsideTheirFields) {
  // Length bytes of 255 over every string, junk after them and in the program.
  for (int slot = 0; slot < kRuleCount; ++slot) {
    FieldRecord rule(kRuleSize);
    rule.Fill(0, kRuleSize, static_cast<uint8_t>(0xA0 + slot));
    // The high byte is junk, while the low byte runs through 0 to 4 from slot to slot, so the
    // damaged arguments are met by different kinds of statement.
    rule.Set(rule_field::kStatement, static_cast<uint16_t>(0xFF00 | (slot % 5)));
    rule.Set(rule_field::kAction, static_cast<uint16_t>(slot == 9 ? 0x0A : 0xFF00 | slot));
    // The offset of a string field is that of its length byte, so this claims 255 characters for a
    // field that holds 60.
    rule.SetU8(rule_field::kStatementArgument.offset, 255);
    rule.SetU8(rule_field::kActionArgument.offset, 255);
    SetRule(slot, rule);
  }
  RegularPass();
  RescanPass();
  for (int node = 1; node <= kMonitoredNodes; ++node) {
    EXPECT_EQ(EvaluateNodeStatusRule(context, state.config.record.Rule(9), node), std::nullopt);
  }

  // A statement name padded with blanks to the cut: found, and the text shown is the
  // 60 characters of the field, nothing after it.
  FieldRecord rule(kRuleSize);
  rule.Fill(0, kRuleSize, 'Z');
  rule.Set(rule_field::kStatement, st::kIfExists);
  std::string name = Sem("HOSTILE.NOW");
  // The padding fills the field to its full 60 characters, so the file is found only if the blanks
  // after the name are ignored.
  rule.Set(rule_field::kStatementArgument, name + std::string(60 - name.size(), ' '));
  // Has to come after Set(), which stores the true length; the other way round the false one would
  // be overwritten.
  rule.SetU8(rule_field::kStatementArgument.offset, 200);
  rule.Set(rule_field::kAction, ac::kDisplay);
  rule.Set(rule_field::kActionArgument, std::string(60, 'D'));
  rule.SetU8(rule_field::kActionArgument.offset, 255);
  Touch("HOSTILE.NOW");
  Evaluate(rule);
  EXPECT_FALSE(Exists("HOSTILE.NOW"));
  // A text longer by even one of the 'Z' bytes behind the field would not be equal and would give
  // a count of 0.
  EXPECT_EQ(LogCount(std::string(60, 'D')), 1);
}

}  // namespace
}  // namespace zpm
