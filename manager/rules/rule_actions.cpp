// The actions of the semaphore rules.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "foundation/config/rule_record.h"
#include "foundation/records/rule_arguments.h"
#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "foundation/text/fido_address.h"
#include "foundation/text/macros.h"
#include "foundation/text/number_texts.h"
#include "foundation/text/text_trim.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "manager/bbs/bbs_lines.h"
#include "manager/bbs/online_messages.h"
#include "manager/context/exit_program.h"
#include "manager/context/waits.h"
#include "manager/netmail/message_writer.h"
#include "manager/netmail/netmail_folder.h"
#include "manager/rules/number_list.h"
#include "manager/rules/rules_engine.h"
#include "manager/runner/external_runner.h"
#include "manager/state/monitor_state.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {
namespace {

constexpr int kExitDelayMs = 500;
constexpr int kHighestBbsLine = 255;
constexpr int kHighestTask = 255;
constexpr int kHighestExitTask = 99;
constexpr uint8_t kBottomLineColour = 0x07;
constexpr const char* kAllNumbers = "0-255";
constexpr const char* kFreezePrompt =
    " Waiting active ZP tasks to freeze. Press <Esc> to cancel...";

std::string ActionArgument(const FieldRecord& rule) {
  return rule.Get(rule_field::kActionArgument);
}

std::string FoundPrefix(const FieldRecord& rule) {
  return "Found: '" + rule.Get(rule_field::kStatementArgument) + "'; ";
}

// False when the program was ended.
bool ExitWithErrorlevel(ManagerContext& context, const FieldRecord& rule) {
  std::optional<int64_t> level = ReadNumber(ActionArgument(rule));
  // The test for a missing number comes first, because *level may not be read without one. A
  // rejected value returns true: the rule has no effect and the program goes on.
  if (!level || *level < 0 || *level > 255) {
    context.log.WriteStatus(log_char::kPlain, FoundPrefix(rule) + "invalid errorlevel value");
    return true;
  }
  std::string text = FoundPrefix(rule) + "errorlevel=" + std::to_string(*level) + "; exiting";
  context.log.WriteStatus(log_char::kPlain, text);
  // Leaves the reason for the exit on the screen for half a second.
  context.clock.Sleep(kExitDelayMs);
  ExitProgram(context, static_cast<int>(*level), text);
  // Control does come back from ExitProgram, so the false is what tells the caller to stop
  // working.
  return false;
}

void ForcedPoll(ManagerContext& context, const FieldRecord& rule) {
  std::string argument = ActionArgument(rule);
  FidoAddress address = ParseAddress(argument);
  // An argument without a usable address is passed over without a log line.
  if (address.zone == 0) return;
  context.log.WriteStatus(log_char::kPlain, FoundPrefix(rule) + "forced poll=" + argument);
  WritePollMessageTo(context, address, kUnknownSysop);
}

// Mail that the rule's scan finds lights the indicator; a narrower scan that finds
// nothing leaves it as the main scan set it.
void ScanNetmail(ManagerContext& context, const FieldRecord& rule) {
  std::string argument = ActionArgument(rule);
  // With announce false the scan does not depend on the stamp of ZPRESCAN.NOW. The two pattern
  // strings are temporaries that last until the call returns, which is as long as the scan's views
  // need them.
  if (ScanNetmailFolder(context, false, NetmailNamePattern(argument, "/T="),
                        NetmailNamePattern(argument, "/F="))) {
    context.state.loop.mail_waiting = true;
  }
}

void SendMessages(ManagerContext& context, const FieldRecord& rule) {
  std::string argument = ActionArgument(rule);
  std::string message = KeywordValue(argument, "/F=");
  std::string lines = WithoutKeyword(argument, "/F=");
  if (message.empty()) return;  // an empty text would open the interactive editor
  for (int line = 1; line <= kHighestBbsLine; ++line) {
    // Listed lines on which no one is active are passed over.
    if (InNumberList(lines, line) && IsBbsNodeBusy(context, line)) {
      SendOnlineMessage(context, line, message);
    }
  }
}

// False when Esc or a stop request ended the wait.
bool WaitUntilFrozen(ManagerContext& context, const std::string& frozen) {
  return WaitWhile(
             context, [&] { return !SemaphoreExists(frozen); },
             [](KeyEvent key) { return key.character == key_char::kEsc; }) ==
         WaitEnd::kConditionGone;
}

// The listed running tasks are asked to freeze one after the other, each waited
// for until it has; Esc gives up and lets every listed task go again. False when a
// stop request ended the program.
bool FreezeMailers(ManagerContext& context, const FieldRecord& rule) {
  std::string tasks = Trim(ActionArgument(rule));
  std::string semaphore1 = context.Semaphore1();
  Screen& screen = context.screen;
  bool cancelled = false;
  for (int task = 0; task <= kHighestTask && !cancelled; ++task) {
    if (!InNumberList(tasks, task) ||
        !SemaphoreExists(semaphore1 + manager_semaphore::TaskAlive(task))) {
      continue;
    }
    WriteAt(screen, 1, screen.rows(), kBottomLineColour, PadRight(kFreezePrompt, 80));
    CreateSemaphore(context.log, semaphore1 + manager_semaphore::TaskFreeze(task));
    cancelled = !WaitUntilFrozen(context, semaphore1 + manager_semaphore::TaskFrozen(task));
  }
  WriteAt(screen, 1, screen.rows(), kBottomLineColour, std::string(screen.columns(), ' '));
  if (!cancelled) return true;
  for (int task = 0; task <= kHighestTask; ++task) {
    if (InNumberList(tasks, task)) {
      DeleteSemaphore(context.log, semaphore1 + manager_semaphore::TaskFreeze(task));
    }
  }
  EndIfStopRequested(context);
  return !StopRequested(context);
}

// A rule without a program fires without a word: nobody is there to be told.
void ExecuteUtility(ManagerContext& context, const FieldRecord& rule) {
  ExternalProgram program = RuleProgram(rule);
  if (!program.HasProgramFile()) return;
  std::string line =
      "\xC0"
      "Executing: '" +
      ExpandEnvironment(program.Get(program_field::kProgramFile));
  std::string switches = Trim(ExpandEnvironment(program.Get(program_field::kSwitches)));
  if (!switches.empty()) line += " " + switches;
  context.log.WriteStatus(log_char::kPlain, line + "'");
  RunExternalProgram(context, true, program);
}

// A text without a node list is for every node, however long the text is.
void ChangeNodeStatus(const FieldRecord& rule, RuleStatus& status) {
  std::string argument = ActionArgument(rule);
  // The default list applies only when /N= is absent. When it is present, its value is used as it
  // stands.
  std::string nodes = HasKeyword(argument, "/N=") ? KeywordValue(argument, "/N=") : kAllNumbers;
  std::string text = WithoutKeyword(argument, "/N=");
  // Cleared before the test, so a node outside the list loses an earlier text instead of keeping
  // it.
  status.text.clear();
  if (InNumberList(nodes, status.monitor_node)) status.text = text.substr(0, kStatusTextLength);
}

void ForceMailerExit(ManagerContext& context, const FieldRecord& rule) {
  std::string argument = ActionArgument(rule);
  std::string level = KeywordValue(argument, "/E=");
  std::string tasks = WithoutKeyword(argument, "/E=");
  if (tasks.empty()) tasks = kAllNumbers;
  std::string semaphore1 = context.Semaphore1();
  for (int task = 1; task <= kHighestExitTask; ++task) {
    std::string number = std::to_string(task);
    if (!InNumberList(tasks, task) ||
        !SemaphoreExists(semaphore1 + manager_semaphore::TaskAlive(task))) {
      continue;
    }
    context.log.WriteStatus(log_char::kBrief,
                            "Forcing mailer task " + number + " return to the operating system");
    CreateSemaphore(context.log, semaphore1 + manager_semaphore::TaskExit(task, level));
  }
}

// Each action kind's run, at its code; false when it ended the program.
using ActionRun = bool (*)(ManagerContext& context, const FieldRecord& rule, RuleStatus& status);
template <void (*kAction)(ManagerContext&, const FieldRecord&)>
bool NeverEnds(ManagerContext& context, const FieldRecord& rule, RuleStatus&) {
  kAction(context, rule);
  return true;
}
constexpr std::array<ActionRun, kRuleActionKinds.size()> kActionRuns = {
    [](ManagerContext& context, const FieldRecord& rule, RuleStatus&) {  // Create semaphore
      CreateSemaphore(context.log, ActionArgument(rule));
      return true;
    },
    [](ManagerContext& context, const FieldRecord& rule, RuleStatus&) {
      return ExitWithErrorlevel(context, rule);
    },
    NeverEnds<ForcedPoll>,
    [](ManagerContext& context, const FieldRecord&, RuleStatus&) {  // Beep
      context.signals.Play(Signal::kInvalidKey);
      return true;
    },
    [](ManagerContext& context, const FieldRecord& rule, RuleStatus&) {  // Log entry
      context.log.WriteLog(log_char::kBrief, ActionArgument(rule));
      return true;
    },
    [](ManagerContext& context, const FieldRecord& rule, RuleStatus&) {  // Display
      context.log.WriteStatus(log_char::kBrief, ActionArgument(rule));
      return true;
    },
    NeverEnds<ScanNetmail>,
    NeverEnds<SendMessages>,
    [](ManagerContext& context, const FieldRecord& rule, RuleStatus&) {
      return FreezeMailers(context, rule);
    },
    NeverEnds<ExecuteUtility>,
    [](ManagerContext&, const FieldRecord& rule, RuleStatus& status) {
      ChangeNodeStatus(rule, status);
      return true;
    },
    NeverEnds<ForceMailerExit>,
};
static_assert(std::ranges::none_of(kActionRuns, [](ActionRun run) { return run == nullptr; }),
              "every action kind has its run");

}  // namespace

bool RunRuleAction(ManagerContext& context, const FieldRecord& rule, RuleStatus& status) {
  context.log.Debug("Scanning actions");
  int action = ActionOf(rule);
  // An If-exists rule consumes its semaphore, so that it fires once for each
  // appearance, unless what its action leaves follows the condition; the name goes as
  // the test found it. The other statements name no file.
  if (!ActionKind(action).follows_condition && StatementOf(rule) == rule_statement::kIfExists) {
    DeleteSemaphore(context.log, SemaphoreName(rule.Get(rule_field::kStatementArgument)));
  }
  return kActionRuns[action](context, rule, status);
}

}  // namespace zpm
