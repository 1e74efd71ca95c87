// The ten semaphore rules of SETUP.MGR: the kinds of statement and action a rule
// record holds, read the way the rules engine and the task monitor both read them.
#pragma once

#include "foundation/config/config_record.h"
#include "foundation/records/external_program.h"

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

// Only the low byte of each word counts: a statement outside 1..4 is Inactive, an
// action above 11 is Create semaphore.
inline int StatementOf(const FieldRecord& rule) {
  int statement = rule.Get(rule_field::kStatement) & 0xFF;
  return statement > rule_statement::kIfUserOnline ? rule_statement::kInactive : statement;
}
inline int ActionOf(const FieldRecord& rule) {
  int action = rule.Get(rule_field::kAction) & 0xFF;
  return action > rule_action::kForceMailerExit ? rule_action::kCreateSemaphore : action;
}

// The program that the Execute an external utility action runs.
inline ExternalProgram RuleProgram(const FieldRecord& rule) {
  return ExternalProgram(rule.Slice(rule_field::kProgramOffset, kExternalProgramSize));
}

}  // namespace zpm
