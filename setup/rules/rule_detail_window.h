// The detail window of one semaphore rule: statement, statement data, action and
// action data, and the program entry of the Execute an external utility action.
#pragma once

#include "foundation/records/field_record.h"
#include "setup/session/setup_session.h"
#include "setup/session/window_frame.h"

namespace zpm {

// Edits the rule (number 1..10) in place; when the window closes, a rule without the
// data it needs becomes Inactive.
void EditRuleDetail(SetupSession& session, const WindowFrame& list, int number, FieldRecord& rule);

}  // namespace zpm
