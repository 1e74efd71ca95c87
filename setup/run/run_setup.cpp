#include "setup/run/run_setup.h"

#include "foundation/config/config_loader.h"
#include "foundation/config/new_configuration.h"
#include "foundation/text/crc32.h"
#include "setup/run/setup_menus.h"
#include "setup/session/entry_points.h"
#include "setup/startup/config_file.h"
#include "setup/startup/exit_setup.h"
#include "setup/startup/login.h"
#include "setup/startup/open_window.h"
#include "setup/startup/setup_frame.h"

namespace zpm {
namespace {

// A new record with the defaults, and the mailer's settings when its directory is known.
void CreateConfiguration(SetupSession& session) {
  session.config = NewConfiguration(session.home);
  session.new_configuration = true;
  if (!session.mailer.empty()) ImportFromMailer(session);
}

int ImportCommand(SetupSession& session) {
  session.new_configuration = true;
  session.changed = false;
  ImportFromMailer(session);
  return ExitSetup(session, 0).value_or(0);
}

}  // namespace

SetupEnd RunSetup(SetupSession& session, const SetupOptions& options) {
  DrawSetupFrame(session.screen);
  ConfigEditLock lock;
  ConfigOpenResult opened = OpenConfiguration(session.config_file, session.config, lock);
  if (opened.outcome == ConfigOpen::kRefused) {
    return {kConfigurationRefusedExitCode, opened.message};
  }
  if (opened.outcome == ConfigOpen::kAbsent) {
    if (!AskToCreateConfiguration(session.screen, session.config_file)) {
      return {ExitSetup(session, 0).value_or(0), {}};
    }
    CreateConfiguration(session);
  }
  if (options.import) return {ImportCommand(session), {}};
  if (!session.new_configuration) {
    if (std::optional<int> code = LogIn(session)) return {*code, {}};
  }
  session.loaded_crc = Crc32(session.config.raw());
  StampSignature(session.config);
  return {RunMainMenu(session), {}};
}

}  // namespace zpm
