// The semaphore rules: ten user-defined pairs of a condition (a semaphore file,
// netmail waiting, a caller on a BBS line) and an action. The main loop evaluates
// them on every poll and after a rescan; the task monitor evaluates the rules that
// change a node's status line for each node it shows. Mail-session rules belong to
// the monitor.
#pragma once

#include <optional>
#include <string>

#include "foundation/records/field_record.h"
#include "manager/context/manager_context.h"

namespace zpm {

// The rule status text that a Change node status action leaves for the monitor,
// and the node the monitor is processing.
struct RuleStatus {
  int monitor_node = 0;
  std::string text;
};

// Evaluates one rule and runs its action when the condition holds. report: a found
// If-exists semaphore is shown. False when the action ended the program.
bool EvaluateRule(ManagerContext& context, bool report, const FieldRecord& rule,
                  RuleStatus& status);
bool EvaluateRule(ManagerContext& context, bool report, const FieldRecord& rule);

// Runs the action of a rule whose condition holds. False when it ended the program.
bool RunRuleAction(ManagerContext& context, const FieldRecord& rule, RuleStatus& status);

// The main loop's passes: every poll (neither netmail rules nor node status rules),
// and after a rescan (every rule except the node status rules).
void RunRegularRulesPass(ManagerContext& context);
void RunRescanRulesPass(ManagerContext& context);

// A Change node status rule for a node of the monitor's pass: the status text it
// gives the node, none when its condition does not hold or the node is not listed.
std::optional<std::string> EvaluateNodeStatusRule(ManagerContext& context, const FieldRecord& rule,
                                                  int node);

// Sets the main loop's two rule passes and the monitor's node status rule hook.
void ConnectRules(ManagerContext& context);

}  // namespace zpm
