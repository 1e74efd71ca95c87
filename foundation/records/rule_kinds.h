// What each kind of rule statement and rule action is, one row a kind: its code in
// the rule record, its name, whether it needs data, which pass evaluates it and the
// summary the rule editor's list shows. The rules engine, the task monitor and the
// rule editor all read these rows; a new kind is a row here and its evaluation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/records/rule_arguments.h"

namespace zpm {

namespace rule_statement {
inline constexpr int kInactive = 0;
inline constexpr int kIfExists = 1;
inline constexpr int kIfMailSession = 2;
inline constexpr int kIfExistsNetmail = 3;
inline constexpr int kIfUserOnline = 4;
}  // namespace rule_statement

namespace rule_action {
inline constexpr int kCreateSemaphore = 0;
inline constexpr int kExitWithErrorlevel = 1;
inline constexpr int kForcedPoll = 2;
inline constexpr int kBeep = 3;
inline constexpr int kLogEntry = 4;
inline constexpr int kDisplay = 5;
inline constexpr int kScanNetmail = 6;
inline constexpr int kSendOnlineMessage = 7;
inline constexpr int kFreezeMailer = 8;
inline constexpr int kExecuteUtility = 9;
inline constexpr int kChangeNodeStatus = 10;
inline constexpr int kForceMailerExit = 11;
}  // namespace rule_action

// Who evaluates a rule, and when.
enum class RulePass : uint8_t {
  kNone,         // nobody: the rule is Inactive
  kEveryPoll,    // the main loop: its regular pass on every poll and its rescan pass
  kRescan,       // the main loop: its rescan pass only, after the netmail scan
  kMailSession,  // the task monitor: when a node's mail session starts
  kNodeStatus,   // the task monitor: for each node it shows, on every pass
  kStatement,    // an action's: whichever pass the rule's statement names
};

// A summary from the statement's argument, or from the action's data as the editor
// shows it (for a program entry: the program file and its switches).
using RuleSummary = std::string (*)(std::string_view data);

struct RuleStatementKind {
  int code = 0;
  std::string_view name;
  RulePass pass = RulePass::kEveryPoll;
  RuleSummary summary = nullptr;
};

struct RuleActionKind {
  int code = 0;
  std::string_view name;
  RulePass pass = RulePass::kStatement;
  // Without action data the rule does nothing, and the editor turns it Inactive.
  bool needs_data = true;
  // The data is the rule's program entry, not its action argument.
  bool program_entry = false;
  // What the action leaves lasts only while its condition holds (the semaphore it
  // creates, the status text it gives), so an If exists rule keeps the semaphore it
  // found instead of consuming it.
  bool follows_condition = false;
  RuleSummary summary = nullptr;  // none: the list shows the name
};

namespace rule_summary {
// "NetMail from A USER or to SYSOP": the names of "/F=" and "/T=", "_" read as a blank.
std::string Netmail(std::string_view argument);
inline std::string Quoted(std::string_view data) { return "'" + std::string(data) + "'"; }
}  // namespace rule_summary

inline constexpr std::array<RuleStatementKind, 5> kRuleStatementKinds = {{
    {.code = rule_statement::kInactive,
     .name = "Inactive",
     .pass = RulePass::kNone,
     .summary = [](std::string_view) { return std::string(); }},
    {.code = rule_statement::kIfExists,
     .name = "If exists",
     .summary = [](std::string_view data) { return "Exists " + rule_summary::Quoted(data); }},
    {.code = rule_statement::kIfMailSession,
     .name = "If mail session",
     .pass = RulePass::kMailSession,
     .summary = [](std::string_view data) { return "Mail session with " + std::string(data); }},
    {.code = rule_statement::kIfExistsNetmail,
     .name = "If exists NetMail",
     .pass = RulePass::kRescan,
     .summary = rule_summary::Netmail},
    {.code = rule_statement::kIfUserOnline,
     .name = "If user on-line",
     .summary =
         [](std::string_view data) { return "If " + WithoutKeyword(data, "/N=") + " on-line"; }},
}};

inline constexpr std::array<RuleActionKind, 12> kRuleActionKinds = {{
    {.code = rule_action::kCreateSemaphore,
     .name = "Create semaphore",
     .follows_condition = true,
     .summary = [](std::string_view data) { return "Create " + rule_summary::Quoted(data); }},
    {.code = rule_action::kExitWithErrorlevel,
     .name = "Exit with an errorlevel",
     .summary =
         [](std::string_view data) { return "Exit with an errorlevel " + std::string(data); }},
    {.code = rule_action::kForcedPoll,
     .name = "Forced poll",
     .summary = [](std::string_view data) { return "Poll " + std::string(data); }},
    {.code = rule_action::kBeep, .name = "Beep", .needs_data = false},
    {.code = rule_action::kLogEntry,
     .name = "Log entry",
     .summary = [](std::string_view data) { return "Log entry " + rule_summary::Quoted(data); }},
    {.code = rule_action::kDisplay,
     .name = "Display",
     .summary = [](std::string_view data) { return "Display " + rule_summary::Quoted(data); }},
    {.code = rule_action::kScanNetmail, .name = "Scan NetMail folder"},
    {.code = rule_action::kSendOnlineMessage, .name = "Send an online message"},
    {.code = rule_action::kFreezeMailer, .name = "Freeze mailer"},
    {.code = rule_action::kExecuteUtility,
     .name = "Execute an external utility",
     .needs_data = false,
     .program_entry = true,
     .summary = [](std::string_view data) { return "Execute " + std::string(data); }},
    {.code = rule_action::kChangeNodeStatus,
     .name = "Change node status",
     .pass = RulePass::kNodeStatus,
     .follows_condition = true,
     .summary =
         [](std::string_view data) {
           return "Change node status to " + rule_summary::Quoted(data);
         }},
    {.code = rule_action::kForceMailerExit, .name = "Force mailer to exit with an errorlevel"},
}};

// Every row stands at the index of its code, so that a code finds its row.
template <typename Kinds>
constexpr bool InCodeOrder(const Kinds& kinds) {
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].code != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(InCodeOrder(kRuleStatementKinds) && InCodeOrder(kRuleActionKinds));

// The row of a code that lies inside its table.
inline const RuleStatementKind& StatementKind(int code) {
  return kRuleStatementKinds.at(static_cast<size_t>(code));
}
inline const RuleActionKind& ActionKind(int code) {
  return kRuleActionKinds.at(static_cast<size_t>(code));
}

}  // namespace zpm
