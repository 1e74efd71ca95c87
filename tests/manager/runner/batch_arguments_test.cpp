// Batch files receive their switches as text: every program the task manager starts
// for the user (utilities, events, rules, function keys, the message editor) hands
// shell characters in switches and filled-in macros to the batch file unchanged,
// and redirection written in the switches still works.
#include <gtest/gtest.h>

#include "foundation/config/rule_record.h"
#include "foundation/records/external_program.h"
#include "manager/events/event_scheduler.h"
#include "manager/function_keys/function_keys.h"
#include "manager/rules/rules_engine.h"
#include "manager/runner/external_runner.h"
#include "platform/files/dos_path.h"
#include "tests/manager/manager_fixture.h"

namespace zpm::test {
namespace {

// What a shell would act on, and the words a batch file must see instead.
// (A switches field holds 50 characters.)
constexpr const char* kHostile = ";touch owned|`touch owned`$(touch owned) 'q'\"$H\" *";
constexpr const char* kLiteral = "[;touch][owned|`touch][owned`$(touch][owned)]['q'$H][*]";

class BatchArgumentsTest : public testing::Test {
 protected:
  BatchArgumentsTest() {
    // Each argument in brackets, so that splitting shows as well as expansion.
    m_.dir().Write("bin/REC.BAT", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" +
                                      m_.dir().Path("args") + "'\n");
  }
  std::string Rec() { return UpperAscii(m_.dir().Path("bin/REC.BAT")); }
  ExternalProgram Program(const std::string& switches) {
    ExternalProgram program;
    program.Set(program_field::kProgramTitle, "Recorder");
    program.Set(program_field::kProgramFile, Rec());
    program.Set(program_field::kSwitches, switches);
    return program;
  }
  std::string Received() {
    std::string args = m_.dir().Exists("args") ? m_.dir().Read("args") : "(not run)";
    std::remove(m_.dir().Path("args").c_str());
    return args;
  }
  bool Owned() { return m_.dir().Exists("bin/owned") || m_.dir().Exists("owned"); }

  ManagerFixture m_;
};

TEST_F(BatchArgumentsTest, EveryCallerHandsShellCharactersOverUnchanged) {
  RunExternalProgram(m_.context, true, Program(kHostile));
  EXPECT_EQ(Received(), kLiteral) << "utility";

  RunEventCommand(m_.context, Rec() + " " + kHostile);
  EXPECT_EQ(Received(), kLiteral) << "event";

  FieldRecord rule(kRuleSize);
  rule.Set(rule_field::kStatement, static_cast<uint16_t>(rule_statement::kIfExists));
  rule.Set(rule_field::kStatementArgument, m_.context.Semaphore1() + "RUN.NOW");
  rule.Set(rule_field::kAction, static_cast<uint16_t>(rule_action::kExecuteUtility));
  rule.Put(rule_field::kProgramOffset, Program(kHostile));
  m_.dir().Write("sem/RUN.NOW", "");
  EvaluateRule(m_.context, true, rule);
  EXPECT_EQ(Received(), kLiteral) << "rule";

  m_.state.config.record.Set(cfg::FunctionKey(0), Program(kHostile));
  RunFunctionKey(m_.context, kFirstFunctionKey);
  EXPECT_EQ(Received(), kLiteral) << "function key";
  EXPECT_FALSE(Owned());
}

// The node box fills the first macros; the second $NODE$ is text for the batch file,
// not a shell variable followed by a dollar.
TEST_F(BatchArgumentsTest, FunctionKeyMacrosSurviveTheShell) {
  m_.state.config.record.Set(cfg::FunctionKey(0), Program("/N$NODE$ /T$[PADTASK] $NODE$"));
  m_.keyboard().Type("4{Enter}");
  RunFunctionKey(m_.context, kFirstFunctionKey);
  EXPECT_EQ(Received(), "[/N4][/T003][$NODE$]");
}

TEST_F(BatchArgumentsTest, RedirectionInSwitchesStillWorks) {
  m_.dir().Write("bin/CAT.BAT", "echo \"$*\"\ncat\n");
  m_.dir().Write("bin/in.txt", "input;line\n");
  ExternalProgram program = Program("");
  program.Set(program_field::kProgramFile, UpperAscii(m_.dir().Path("bin/CAT.BAT")));
  // Relative names: the runner starts the batch file in its own directory.
  program.Set(program_field::kSwitches, "$a;b >out.txt <in.txt");
  RunExternalProgram(m_.context, true, program);
  EXPECT_EQ(m_.dir().Read("bin/out.txt"), "$a;b\ninput;line\n");
}

}  // namespace
}  // namespace zpm::test
