/*
 * Walks the rule slots and hands each rule to the evaluation of its statement kind, which tests
 * the condition and calls RunRuleAction when it holds. A result of false means that the action
 * ended the program; it travels back through EvaluateRule to RunPass, which then leaves the
 * remaining slots alone. The node status path goes through the same EvaluateRule, but with a
 * RuleStatus in which the action leaves its text for the caller. ConnectRules must run before the
 * main loop or the monitor can reach these functions through their hooks.
 */
#include "manager/rules/rules_engine.h"

#include <algorithm>
#include <array>

#include "foundation/config/rule_record.h"
#include "foundation/records/rule_arguments.h"
#include "foundation/run/semaphores.h"
#include "foundation/text/macros.h"
#include "manager/bbs/bbs_lines.h"
#include "manager/context/waits.h"
#include "manager/netmail/netmail_folder.h"
#include "manager/rules/number_list.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr int kHighestBbsLine = 255;

// A Create semaphore action mirrors its condition: the semaphore goes again while
// the condition does not hold.
void DeleteMirroredSemaphore(ManagerContext& context, const FieldRecord& rule) {
  if (ActionOf(rule) != rule_action::kCreateSemaphore) return;
  DeleteSemaphore(context.log, rule.Get(rule_field::kActionArgument));
}

bool IfExists(ManagerContext& context, bool report, const FieldRecord& rule, RuleStatus& status) {
  std::string argument = rule.Get(rule_field::kStatementArgument);
  // True here means "carry on", not that the condition held. Nothing is deleted on this path,
  // unlike in the netmail and caller conditions.
  if (!SemaphoreExists(argument)) return true;
  context.log.SDebug("Searching for '" + argument + "'");
  // Logged before the action runs, so that the find stands above whatever the action itself
  // writes.
  if (report) {
    context.log.WriteStatus(log_char::kSemaphore,
                            "Semaphore '" + HostPath(ExpandEnvironment(argument)) + "' found");
  }
  if (!RunRuleAction(context, rule, status)) return false;
  // The action may have left its own status line, so the waiting line is written again, but only
  // if the find was shown.
  if (report) context.log.WriteStatus(log_char::kPlain, kWaitingLine);
  return true;
}

bool IfNetmail(ManagerContext& context, const FieldRecord& rule, RuleStatus& status) {
  std::string argument = rule.Get(rule_field::kStatementArgument);
  if (ScanNetmailFolder(context, false, NetmailNamePattern(argument, "/T="),
                        NetmailNamePattern(argument, "/F="))) {
    return RunRuleAction(context, rule, status);
  }
  DeleteMirroredSemaphore(context, rule);
  return true;
}

// Line by line in ascending order, so that a Create semaphore action over several
// lines ends with the state of the highest listed line.
bool IfUserOnline(ManagerContext& context, const FieldRecord& rule, RuleStatus& status) {
  std::string argument = rule.Get(rule_field::kStatementArgument);
  // An empty list matches no line, so such a rule neither acts nor deletes anything.
  std::string lines = KeywordValue(argument, "/N=");
  std::string user = WithoutKeyword(argument, "/N=");
  for (int line = 1; line <= kHighestBbsLine; ++line) {
    if (!InNumberList(lines, line)) continue;
    // A line without a caller has no name, and so never matches an empty one.
    std::string caller = BbsLineUserName(context, line);
    if (!caller.empty() && EqualsIgnoringCase(caller, user)) {
      if (!RunRuleAction(context, rule, status)) return false;
    } else {
      DeleteMirroredSemaphore(context, rule);
    }
  }
  return true;
}

// Nothing to evaluate: an Inactive rule, and a mail-session rule, which is the monitor's.
bool NoEvaluation(ManagerContext&, bool, const FieldRecord&, RuleStatus&) { return true; }

// Each statement kind's evaluation, at its code; false when the action ended the program.
using StatementEvaluation = bool (*)(ManagerContext& context, bool report, const FieldRecord& rule,
                                     RuleStatus& status);
// Indexed directly by StatementOf, so the order must follow the statement codes.
constexpr std::array<StatementEvaluation, kRuleStatementKinds.size()> kStatementEvaluations = {
    NoEvaluation,  // Inactive
    IfExists,
    NoEvaluation,  // If mail session
    [](ManagerContext& context, bool, const FieldRecord& rule, RuleStatus& status) {
      return IfNetmail(context, rule, status);
    },
    [](ManagerContext& context, bool, const FieldRecord& rule, RuleStatus& status) {
      return IfUserOnline(context, rule, status);
    },
};
// An entry left off the end of the table would be a null pointer and still compile; this check
// stops the build instead.
static_assert(std::ranges::none_of(kStatementEvaluations,
                                   [](StatementEvaluation evaluation) { return !evaluation; }),
              "every statement kind has its evaluation");

void RunPass(ManagerContext& context, bool with_netmail_rules) {
  for (int slot = 0; slot < kRuleCount; ++slot) {
    FieldRecord rule = context.config().Rule(slot);
    RulePass pass = PassOf(rule);
    // These rules need a node to be judged for, which only the monitor supplies.
    if (pass == RulePass::kNodeStatus) continue;
    if (!with_netmail_rules && pass == RulePass::kRescan) continue;
    // The program is ending, so no later rule may act any more.
    if (!EvaluateRule(context, true, rule)) return;
  }
}

}  // namespace

bool EvaluateRule(ManagerContext& context, bool report, const FieldRecord& rule,
                  RuleStatus& status) {
  context.log.Debug("Scanning statements");
  // Leaves before the condition is tested, so an If-exists semaphore stays in place when the
  // action lacks the data it needs.
  if (rule.Get(rule_field::kActionArgument).empty() && ActionKindOf(rule).needs_data) {
    context.log.Debug("No action defined, returning");
    return true;
  }
  return kStatementEvaluations[StatementOf(rule)](context, report, rule, status);
}

bool EvaluateRule(ManagerContext& context, bool report, const FieldRecord& rule) {
  // A pass of the main loop has no node to label, so whatever text an action leaves is dropped.
  RuleStatus unused;
  return EvaluateRule(context, report, rule, unused);
}

void RunRegularRulesPass(ManagerContext& context) { RunPass(context, false); }
void RunRescanRulesPass(ManagerContext& context) { RunPass(context, true); }

std::optional<std::string> EvaluateNodeStatusRule(ManagerContext& context, const FieldRecord& rule,
                                                  int node) {
  // The action compares this node with its own node list: when the condition holds, a rule for
  // nodes "1-3" gives its text to node 2 and leaves it empty for node 5, which becomes nullopt
  // below.
  RuleStatus status{node, {}};
  EvaluateRule(context, false, rule, status);
  if (status.text.empty()) return std::nullopt;
  return status.text;
}

void ConnectRules(ManagerContext& context) {
  // The hooks hold the context by reference, so it must outlive every call made through them.
  context.hooks.rules_regular_pass = [&context] { RunRegularRulesPass(context); };
  context.hooks.rules_rescan_pass = [&context] { RunRescanRulesPass(context); };
  context.state.monitor.hooks.node_status_rule = [&context](const FieldRecord& rule, int node) {
    return EvaluateNodeStatusRule(context, rule, node);
  };
}

}  // namespace zpm
