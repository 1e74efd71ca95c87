/*
 * Passes the loaded configuration on to the palette, the signals, the log and the renderer, which
 * are set up from it here. A reload goes through the same step and redraws the screen only when
 * the number of node lines changed.
 */
#include "manager/startup/configuration_use.h"

#include "foundation/config_loader.h"
#include "foundation/screen.h"
#include "manager/screen/node_window.h"
#include "manager/screen/status_screen.h"
#include "manager/startup/exit_program.h"

namespace zpm {

void ApplyConfiguration(ManagerContext& context) {
  ConfigRecord& record = context.state.config.record;
  // Goes first, because the lines below read the record it works on.
  ApplyHostToConfiguration(context.state.host, record);
  context.screen.palette().LoadColours(record);
  context.state.audio_start = record.Get(cfg::kAudioStartTime);
  context.state.audio_end = record.Get(cfg::kAudioEndTime);
  context.signals.SetAudioWindow(context.state.audio_start, context.state.audio_end);
  context.log.Configure(record.Get(cfg::kLogFile), record.Get(cfg::kLogOptions));
  context.screen.renderer().SetBlink(!record.Get(cfg::kResetBrightBg));
}

void ReloadConfiguration(ManagerContext& context) {
  // Taken before the load overwrites the record; afterwards the old line count would be lost.
  NodeWindowLayout before = NodeWindowOf(context.config());
  ConfigLoadResult result = LoadConfiguration(context.state.dirs.config_file, LoadForm::kReload,
                                              context.state.dirs.bbs, context.state.config);
  if (!result.ok) {
    ExitProgram(context, result.errorlevel, result.message);
    return;
  }
  ApplyConfiguration(context);
  NodeWindowLayout after = NodeWindowOf(context.config());
  if (after.lines != before.lines) {
    DrawStatusScreen(context);
    // -1 is no real minute, so the remembered value cannot equal the current one.
    context.state.loop.last_minute = -1;
  }
}

}  // namespace zpm
