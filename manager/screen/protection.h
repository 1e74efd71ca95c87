// The protection bits: a protected function asks for the manager password first.
#pragma once

#include "foundation/records/field_record.h"
#include "manager/context/manager_context.h"

namespace zpm {

// True when the function may run: its protection bit is clear, or the manager password
// was given. A wrong password or Esc gives false.
bool ProtectionPassed(ManagerContext& context, FlagField protection);

}  // namespace zpm
