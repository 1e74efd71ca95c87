// What the rule editor shows of a rule: the names of statements and actions and the
// one-line summaries of the User functions list.
#pragma once

#include <string>
#include <string_view>

#include "foundation/records/field_record.h"

namespace zpm {

// The list's columns: 16..45 and 47..68, a blank between them.
inline constexpr size_t kStatementSummaryWidth = 30;
inline constexpr size_t kActionSummaryWidth = 22;

std::string_view StatementName(int statement);
std::string_view ActionName(int action);

// "Exists 'C:\SEM\POLL.NOW'", "NetMail from A USER or to SYSOP", ... (the list cuts
// them to their widths).
std::string StatementSummary(const FieldRecord& rule);
// The action's data as the rule's window shows it: its argument, or the program file
// and switches of its program entry (Execute an external utility).
std::string ActionData(const FieldRecord& rule);
// "Poll 2:200/100", "Execute TOSS.EXE -A", ...
std::string ActionSummary(const FieldRecord& rule);

// True when the list shows the rule: its statement is not Inactive and it has data.
bool RuleIsShown(const FieldRecord& rule);

// The statement and action after the given one, wrapping to the first.
int NextStatement(int statement);
int NextAction(int action);

// When the rule's window closes: a rule without statement data, or without action
// data for an action that needs it (all but Beep and Execute an external utility,
// as their kinds say), becomes Inactive.
void DeactivateIncompleteRule(FieldRecord& rule);

}  // namespace zpm
