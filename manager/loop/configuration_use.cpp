#include "manager/loop/configuration_use.h"

#include "foundation/config/config_edit_lock.h"
#include "foundation/config/config_loader.h"
#include "foundation/ui/screen.h"
#include "manager/screen/node_window.h"
#include "manager/screen/status_screen.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

// The configuration file's own name, as the sysop knows it: SETUP.MGR.
std::string ConfigName(const ManagerContext& context) {
  PathParts parts = SplitPath(context.state.dirs.config_file);
  return UpperAscii(parts.name + parts.ext);
}

// What a failed reload says before the manager goes on with what it has: the
// failure, the cause of a "File not found" for a file that is there, and the outcome.
void ReportKeptConfiguration(ManagerContext& context, const ConfigLoadResult& result) {
  std::string_view failure = result.message;
  if (failure.starts_with("! ")) failure.remove_prefix(2);
  context.log.WriteStatus(log_char::kError, std::string(failure));
  if (result.held) context.log.WriteStatus(log_char::kError, std::string(kHeldFileCause));
  context.log.WriteStatus(log_char::kError,
                          ConfigName(context) +
                              (result.held ? " is being edited" : " cannot be used") +
                              ": the running configuration stays");
}

}  // namespace

void ApplyConfiguration(ManagerContext& context) {
  ConfigRecord& record = context.state.config.record;
  ApplyHostToConfiguration(context.state.host, record);
  context.screen.palette().LoadColours(record);
  context.state.audio_start = record.Get(cfg::kAudioStartTime);
  context.state.audio_end = record.Get(cfg::kAudioEndTime);
  context.signals.SetAudioWindow(context.state.audio_start, context.state.audio_end);
  context.log.Configure(record.Get(cfg::kLogFile), record.Get(cfg::kLogOptions));
  context.screen.renderer().SetBlink(!record.Get(cfg::kResetBrightBg));
}

void ReloadConfiguration(ManagerContext& context) {
  NodeWindowLayout before = NodeWindowOf(context.config());
  // Read into a copy: a failed load must not touch the running configuration.
  Configuration fresh = context.state.config;
  ConfigLoadResult result = LoadConfiguration(context.state.dirs.config_file, LoadForm::kReload,
                                              context.state.dirs.bbs, fresh);
  if (!result.ok) {
    ReportKeptConfiguration(context, result);
    return;
  }
  context.state.config = std::move(fresh);
  ApplyConfiguration(context);
  NodeWindowLayout after = NodeWindowOf(context.config());
  if (after.lines != before.lines) {
    DrawStatusScreen(context);
    context.state.loop.last_minute = -1;
  }
}

void NoteOtherEditor(ManagerContext& context) {
  if (!ConfigBeingEdited(context.state.dirs.config_file)) return;
  context.log.WriteStatus(log_char::kError,
                          ConfigName(context) + " is being edited in another zpmcfg");
}

}  // namespace zpm
