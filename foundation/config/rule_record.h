// The ten semaphore rules of SETUP.MGR: the statement and action kind a rule record
// holds, read the way the rules engine, the task monitor and the rule editor all
// read them, and the program entry of its Execute action.
#pragma once

#include "foundation/config/config_record.h"
#include "foundation/records/external_program.h"
#include "foundation/records/rule_kinds.h"

namespace zpm {

// Only the low byte of each word counts: a statement outside the kinds' table is
// Inactive, an action outside it is Create semaphore.
inline int StatementOf(const FieldRecord& rule) {
  size_t statement = rule.Get(rule_field::kStatement) & 0xFF;
  return statement < kRuleStatementKinds.size() ? static_cast<int>(statement)
                                                : rule_statement::kInactive;
}
inline int ActionOf(const FieldRecord& rule) {
  size_t action = rule.Get(rule_field::kAction) & 0xFF;
  return action < kRuleActionKinds.size() ? static_cast<int>(action)
                                          : rule_action::kCreateSemaphore;
}

inline const RuleStatementKind& StatementKindOf(const FieldRecord& rule) {
  return StatementKind(StatementOf(rule));
}
inline const RuleActionKind& ActionKindOf(const FieldRecord& rule) {
  return ActionKind(ActionOf(rule));
}

// The pass that evaluates the rule: its action's, else its statement's.
inline RulePass PassOf(const FieldRecord& rule) {
  RulePass pass = ActionKindOf(rule).pass;
  return pass == RulePass::kStatement ? StatementKindOf(rule).pass : pass;
}

// The program that the Execute an external utility action runs.
inline ExternalProgram RuleProgram(const FieldRecord& rule) {
  return ExternalProgram(rule.Slice(rule_field::kProgramOffset, kExternalProgramSize));
}

}  // namespace zpm
