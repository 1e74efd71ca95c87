// The "User functions" list and the rule detail window: summaries, stepping, the
// rule that an incomplete rule turns Inactive, the program entry of the Execute
// action, and a rule saved here firing in the task manager's rules engine.
#include <gtest/gtest.h>

#include "foundation/config/config_loader.h"
#include "foundation/config/config_writer.h"
#include "foundation/config/rule_record.h"
#include "manager/rules/rules_engine.h"
#include "setup/rules/rule_texts.h"
#include "setup/session/entry_points.h"
#include "tests/manager/manager_fixture.h"
#include "tests/setup/editors/editor_fixture.h"

namespace zpm::test {
namespace {

namespace st = rule_statement;
namespace ac = rule_action;

FieldRecord MakeRule(int statement, const std::string& data, int action,
                     const std::string& action_data) {
  FieldRecord rule(kRuleSize);
  rule.Set(rule_field::kStatement, static_cast<uint16_t>(statement));
  rule.Set(rule_field::kStatementArgument, data);
  rule.Set(rule_field::kAction, static_cast<uint16_t>(action));
  rule.Set(rule_field::kActionArgument, action_data);
  return rule;
}

TEST(RuleTextsTest, SummariesOfStatementsAndActions) {
  struct Case {
    int statement;
    const char* data;
    int action;
    const char* action_data;
    const char* statement_summary;
    const char* action_summary;
  } cases[] = {
      {st::kIfExistsNetmail, "/F=A_USER /T=SYSOP", ac::kBeep, "", "NetMail from A USER or to SYSOP",
       "Beep"},
      {st::kIfExistsNetmail, "/t=Fred_Sysop", ac::kScanNetmail, "/T=X", "NetMail to Fred Sysop",
       "Scan NetMail folder"},
      {st::kIfExists, "C:\\SEM\\POLL.NOW", ac::kForcedPoll, "2:200/100",
       "Exists 'C:\\SEM\\POLL.NOW'", "Poll 2:200/100"},
      {st::kIfMailSession, "*", ac::kLogEntry, "A session", "Mail session with *",
       "Log entry 'A session'"},
      {st::kIfUserOnline, "JOHN DOE /N=1-3", ac::kChangeNodeStatus, "Busy", "If JOHN DOE on-line",
       "Change node status to 'Busy'"},
      {st::kIfExists, "C:\\A-VERY-LONG-DIRECTORY-NAME\\X.SEM", ac::kForceMailerExit, "/E=9",
       "Exists 'C:\\A-VERY-LONG-DIRECTORY-NAME\\X.SEM'", "Force mailer to exit with an errorlevel"},
  };
  for (const Case& c : cases) {
    FieldRecord rule = MakeRule(c.statement, c.data, c.action, c.action_data);
    EXPECT_EQ(StatementSummary(rule), c.statement_summary) << c.data;
    EXPECT_EQ(ActionSummary(rule), c.action_summary) << c.data;
  }
}

class RuleEditorTest : public testing::Test, public EditorFixture {
 protected:
  FieldRecord Rule(int index) const { return config.Rule(index); }
  int Statement(int index) const { return Rule(index).Get(rule_field::kStatement); }
  int Action(int index) const { return Rule(index).Get(rule_field::kAction); }
};

TEST_F(RuleEditorTest, AnIncompleteRuleTurnsInactiveWhenItsWindowCloses) {
  // Rule 1: stepped to If exists and left without data.
  config.SetRule(1, MakeRule(st::kIfExists, "C:\\SEM\\BEEP.NOW", ac::kBeep, ""));
  config.SetRule(2, MakeRule(st::kIfExists, "C:\\SEM\\LOG.NOW", ac::kLogEntry, ""));
  keyboard().Type(kOpen).Type("{Enter}").Type(kOpen).Type("{Enter}{Esc}");  // rule 1
  keyboard().Type("{Down}{Enter}").Type(kOpen).Type("{Esc}");  // rule 2: Beep needs no data
  keyboard().Type("{Down}{Enter}").Type(kOpen).Type("{Esc}");  // rule 3: Log entry does
  keyboard().Type("{Esc}");
  EditRules(session);
  EXPECT_EQ(Statement(0), st::kInactive);
  EXPECT_EQ(Statement(1), st::kIfExists);
  EXPECT_EQ(Statement(2), st::kInactive);
  EXPECT_EQ(screen().windows().size(), 0);
}

TEST_F(RuleEditorTest, StatementAndActionStepAndWrap) {
  config.SetRule(0, MakeRule(st::kIfUserOnline, "JOHN /N=1", ac::kForceMailerExit, "/E=5"));
  // Statement: If user on-line -> Inactive -> If exists; Action wraps to Create semaphore.
  keyboard().Type(kOpen).Type("{Enter}").Type(kOpen);
  keyboard().Type("{Enter}{Enter}{Down}{Down}{Enter}{Esc}{Esc}");
  EditRules(session);
  EXPECT_EQ(Statement(0), st::kIfExists);
  EXPECT_EQ(Action(0), ac::kCreateSemaphore);
  EXPECT_EQ(Rule(0).Get(rule_field::kStatementArgument), "JOHN /N=1");
}

TEST_F(RuleEditorTest, TheListShowsSummariesOfActiveRulesOnly) {
  config.SetRule(0, MakeRule(st::kIfExistsNetmail, "/F=A_USER /T=SYSOP", ac::kBeep, ""));
  config.SetRule(1, MakeRule(st::kInactive, "C:\\X", ac::kBeep, ""));
  keyboard().Type(kOpen).Type("`{Esc}");
  EditRules(session);
  // Cut to 30 characters, so that a blank stays before the action at column 47.
  EXPECT_EQ(Shot(8).substr(15, 35), "NetMail from A USER or to SYSO Beep");
  EXPECT_EQ(Squeezed(Shot(9)), "\xB3 2 \xB3");  // an inactive rule shows nothing
  EXPECT_EQ(Shot(25).substr(0, 24), "User definable functions");
}

TEST_F(RuleEditorTest, ExecuteOpensTheProgramEntryWindow) {
  config.SetRule(0, MakeRule(st::kIfExists, "C:\\SEM\\RUN.NOW", ac::kExecuteUtility, ""));
  // Action.data opens " Execute external ": a program, switches and a semaphore
  // typed without extension.
  keyboard().Type(kOpen).Type("{Enter}").Type(kOpen).Type("{Down}{Down}{Down}{Enter}");
  keyboard().Type(kOpen).Type("`{Enter}D:\\UTIL\\TOSS.EXE{Enter}{Down}{Enter}-a{Enter}");
  keyboard().Type("{Down}{Down}{Down}{Down}{Down}{Enter}BUSY{Enter}{Esc}{Esc}{Esc}");
  EditRules(session);
  EXPECT_TRUE(ShotShows(" Execute external "));
  ExternalProgram program = RuleProgram(Rule(0));
  EXPECT_EQ(program.Get(program_field::kProgramFile), "D:\\UTIL\\TOSS.EXE");
  EXPECT_EQ(program.Get(program_field::kSwitches), "-a");
  EXPECT_EQ(program.Get(program_field::kCreateSemaphore), "BUSY.SEM");
  EXPECT_EQ(Statement(0), st::kIfExists);  // Execute needs no action data
}

TEST_F(RuleEditorTest, TheGoBackTimerLeavesTheListAndTheDetailWindow) {
  keyboard().Type(kOpen).Type("{Enter}").Type(kOpen).Type(
      "{Enter}");  // then nothing for a minute in the detail window
  EditRules(session);
  EXPECT_EQ(Statement(0), st::kInactive);  // stepped to If exists, but without data
  EXPECT_EQ(screen().windows().size(), 0);
}

// A rule saved in the setup program's record fires in the task manager: the record
// written as SETUP.MGR, loaded as the manager loads it, and run by its regular pass.
TEST(RuleInteropTest, ARuleEditedHereFiresInTheRulesEngine) {
  EditorFixture editor;
  ManagerFixture manager;
  const std::string in = manager.installation.SemaphoreDir() + "IN.NOW";
  const std::string out = manager.installation.SemaphoreDir() + "OUT.NOW";
  editor.keyboard().Type(kOpen).Type("{Down}{Enter}").Type(kOpen);
  editor.keyboard().Type("{Enter}{Down}{Enter}" + in + "{Enter}");
  editor.keyboard().Type("{Down}{Down}{Enter}" + out + "{Enter}{Esc}{Esc}");
  EditRules(editor.session);
  StampSignature(editor.config);
  const std::string file = manager.installation.ManagerDir() + "SETUP.MGR";
  ASSERT_TRUE(WriteConfiguration(file, editor.config).ok);

  ASSERT_TRUE(LoadConfiguration(file, LoadForm::kReload, manager.installation.SemaphoreDir(),
                                manager.state.config)
                  .ok);
  ConnectRules(manager.context);
  manager.dir().Write("sem/IN.NOW", "");
  manager.hooks.rules_regular_pass();
  EXPECT_TRUE(manager.dir().Exists("sem/OUT.NOW"));
  EXPECT_TRUE(manager.dir().Exists("sem/IN.NOW"));  // Create semaphore keeps it
}

}  // namespace
}  // namespace zpm::test
