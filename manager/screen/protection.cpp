/*
 * Reads the function's protection flag and asks for the manager password only when it is set.
 */
#include "manager/screen/protection.h"

#include "foundation/ui/password_dialogs.h"

namespace zpm {

bool ProtectionPassed(ManagerContext& context, FlagField protection) {
  if (!context.config().Get(protection)) return true;
  return AskPassword(context.screen, static_cast<uint32_t>(context.config().Get(cfg::kPassword)));
}

}  // namespace zpm
