#include "setup/rules/rule_texts.h"

#include "foundation/config/config_record.h"
#include "foundation/config/rule_record.h"

namespace zpm {

std::string_view StatementName(int statement) {
  return kRuleStatementKinds[static_cast<size_t>(statement) % kRuleStatementKinds.size()].name;
}

std::string_view ActionName(int action) {
  return kRuleActionKinds[static_cast<size_t>(action) % kRuleActionKinds.size()].name;
}

std::string StatementSummary(const FieldRecord& rule) {
  return StatementKindOf(rule).summary(rule.Get(rule_field::kStatementArgument));
}

std::string ActionData(const FieldRecord& rule) {
  if (!ActionKindOf(rule).program_entry) return rule.Get(rule_field::kActionArgument);
  ExternalProgram program = RuleProgram(rule);
  return program.Get(program_field::kProgramFile) + " " + program.Get(program_field::kSwitches);
}

std::string ActionSummary(const FieldRecord& rule) {
  const RuleActionKind& kind = ActionKindOf(rule);
  return kind.summary ? kind.summary(ActionData(rule)) : std::string(kind.name);
}

bool RuleIsShown(const FieldRecord& rule) {
  return StatementOf(rule) != rule_statement::kInactive &&
         !rule.Get(rule_field::kStatementArgument).empty();
}

int NextStatement(int statement) {
  return (statement + 1) % static_cast<int>(kRuleStatementKinds.size());
}

int NextAction(int action) { return (action + 1) % static_cast<int>(kRuleActionKinds.size()); }

void DeactivateIncompleteRule(FieldRecord& rule) {
  if (rule.Get(rule_field::kStatementArgument).empty() ||
      (ActionKindOf(rule).needs_data && rule.Get(rule_field::kActionArgument).empty())) {
    rule.Set(rule_field::kStatement, rule_statement::kInactive);
  }
}

}  // namespace zpm
