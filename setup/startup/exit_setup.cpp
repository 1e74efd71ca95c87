/*
 * Ends a setup run and settles its exit code. ExitSetup chooses between writing the record and
 * leaving it, and every path that yields a code passes through End, which tidies the screen. A
 * failed write replaces the caller's code with kWriteFailedExitCode.
 */
#include "setup/startup/exit_setup.h"

#include "foundation/config/config_writer.h"
#include "foundation/ui/windows.h"
#include "setup/session/save_question.h"
#include "setup/startup/setup_frame.h"

namespace zpm {
namespace {

int End(SetupSession& session, int exit_code) {
  ClearBelowHeader(session.screen);
  session.screen.keyboard().Flush();
  return exit_code;
}

int Write(SetupSession& session, int exit_code) {
  ConfigWriteResult result = WriteConfiguration(session.config_file, session.config);
  if (!result.ok) {
    ShowWriteFailure(session, session.config_file, result.dos_error,
                     "Press any key to return back to the operating system");
    return End(session, kWriteFailedExitCode);
  }
  session.changed = false;
  return End(session, exit_code);
}

}  // namespace

std::optional<int> ExitSetup(SetupSession& session, int exit_code) {
  // The window is gone even when Esc at the question returns no value, so a caller that goes on
  // must open it again, as LogIn does through ChangeOwnPassword.
  CloseWindow(session.screen);
  HideCursor(session.screen);
  if (!session.changed) {
    return session.new_configuration ? Write(session, exit_code) : End(session, exit_code);
  }
  switch (AskSaveChanges(session)) {
    case SaveAnswer::kYes: return Write(session, exit_code);
    case SaveAnswer::kNo: return End(session, exit_code);
    case SaveAnswer::kBack: break;
  }
  return std::nullopt;
}

}  // namespace zpm
