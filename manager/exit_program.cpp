/*
 * Stores the message first, because End is handed only the errorlevel.
 */
#include "manager/exit_program.h"

namespace zpm {

void ExitProgram(ManagerContext& context, int errorlevel, const std::string& message) {
  context.state.exit_message = message;
  context.end.End(errorlevel);
}

}  // namespace zpm
