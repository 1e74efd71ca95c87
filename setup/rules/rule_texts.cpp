#include "setup/rules/rule_texts.h"

#include <algorithm>
#include <array>

#include "foundation/config/config_record.h"
#include "foundation/config/rule_record.h"
#include "foundation/records/rule_arguments.h"

namespace zpm {

namespace {
constexpr std::array<std::string_view, 5> kStatementNames = {
    "Inactive", "If exists", "If mail session", "If exists NetMail", "If user on-line"};
constexpr std::array<std::string_view, 12> kActionNames = {
    "Create semaphore",    "Exit with an errorlevel",
    "Forced poll",         "Beep",
    "Log entry",           "Display",
    "Scan NetMail folder", "Send an online message",
    "Freeze mailer",       "Execute an external utility",
    "Change node status",  "Force mailer to exit with an errorlevel"};

// A netmail name as the list shows it: up to its first blank, "_" read as a blank.
std::string ShownName(std::string_view data, std::string_view keyword) {
  std::string name = KeywordValue(data, keyword);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

std::string NetmailSummary(std::string_view data) {
  std::string text = "NetMail ";
  bool from = HasKeyword(data, "/F="), to = HasKeyword(data, "/T=");
  if (from) text += "from " + ShownName(data, "/F=");
  if (from && to) text += " or ";
  if (to) text += "to " + ShownName(data, "/T=");
  return text;
}

std::string StatementSummaryOf(int statement, const std::string& data) {
  switch (statement) {
    case rule_statement::kIfExists: return "Exists '" + data + "'";
    case rule_statement::kIfMailSession: return "Mail session with " + data;
    case rule_statement::kIfExistsNetmail: return NetmailSummary(data);
    case rule_statement::kIfUserOnline: return "If " + WithoutKeyword(data, "/N=") + " on-line";
    default: return {};
  }
}

std::string FullActionSummary(const FieldRecord& rule) {
  const std::string data = rule.Get(rule_field::kActionArgument);
  switch (ActionOf(rule)) {
    case rule_action::kCreateSemaphore: return "Create '" + data + "'";
    case rule_action::kExitWithErrorlevel: return "Exit with an errorlevel " + data;
    case rule_action::kForcedPoll: return "Poll " + data;
    case rule_action::kLogEntry: return "Log entry '" + data + "'";
    case rule_action::kDisplay: return "Display '" + data + "'";
    case rule_action::kExecuteUtility: {
      ExternalProgram program = RuleProgram(rule);
      return "Execute " + program.Get(program_field::kProgramFile) + " " +
             program.Get(program_field::kSwitches);
    }
    case rule_action::kChangeNodeStatus: return "Change node status to '" + data + "'";
    default: return std::string(ActionName(ActionOf(rule)));
  }
}
}  // namespace

std::string_view StatementName(int statement) {
  return kStatementNames.at(static_cast<size_t>(statement) % kStatementNames.size());
}

std::string_view ActionName(int action) {
  return kActionNames.at(static_cast<size_t>(action) % kActionNames.size());
}

std::string StatementSummary(const FieldRecord& rule) {
  return StatementSummaryOf(StatementOf(rule), rule.Get(rule_field::kStatementArgument));
}

std::string ActionSummary(const FieldRecord& rule) { return FullActionSummary(rule); }

bool RuleIsShown(const FieldRecord& rule) {
  return StatementOf(rule) != rule_statement::kInactive &&
         !rule.Get(rule_field::kStatementArgument).empty();
}

int NextStatement(int statement) {
  return (statement + 1) % static_cast<int>(kStatementNames.size());
}

int NextAction(int action) { return (action + 1) % static_cast<int>(kActionNames.size()); }

void DeactivateIncompleteRule(FieldRecord& rule) {
  int action = ActionOf(rule);
  bool needs_data = action != rule_action::kBeep && action != rule_action::kExecuteUtility;
  if (rule.Get(rule_field::kStatementArgument).empty() ||
      (needs_data && rule.Get(rule_field::kActionArgument).empty())) {
    rule.Set(rule_field::kStatement, rule_statement::kInactive);
  }
}

}  // namespace zpm
