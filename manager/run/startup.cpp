/*
 * Brings the program from its environment and files to a running screen, in two stages.
 * PrepareStartup fills the ManagerState step by step and stops at the first failure with an
 * errorlevel, a message and sometimes a hint. StartOnScreen then needs that filled state: it opens
 * the log, draws the screen, sets the loop's starting values and makes the first poll. The order
 * matters in both, since later steps use directories and settings that earlier ones stored.
 */
#include "manager/run/startup.h"

#include <random>

#include "foundation/config/config_loader.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/nodelist_list.h"
#include "foundation/run/semaphores.h"
#include "foundation/run/timers.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/screen.h"
#include "manager/context/exit_program.h"
#include "manager/context/last_run.h"
#include "manager/context/startup_hints.h"
#include "manager/context/version.h"
#include "manager/events/event_scheduler.h"
#include "manager/loop/configuration_use.h"
#include "manager/loop/main_loop.h"
#include "manager/loop/semaphore_poll.h"
#include "manager/screen/keyboard_lock.h"
#include "manager/screen/screen_log_window.h"
#include "manager/screen/status_screen.h"
#include "manager/state/host.h"
#include "platform/base/environment.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

// The PROMPT the manager's own DOS shell sets: a manager started from there would
// run on top of itself.
constexpr std::string_view kOwnShellPrompt = "$mType \"EXIT\" to return to ZPMGR.$_$m$p$g";

// The hint stays empty here; Hinted adds one where there is advice to give.
StartupOutcome Fail(int errorlevel, std::string message) {
  return StartupOutcome{false, errorlevel, std::move(message), ""};
}

StartupOutcome Hinted(StartupOutcome outcome, std::string hint) {
  outcome.hint = std::move(hint);
  return outcome;
}

StartupOutcome Proceed() { return StartupOutcome{true, 0, {}, {}}; }

void WriteUsage(std::ostream& out) {
  for (const std::string& line : UsageLines()) out << line << "\n";
}

StartupOutcome ReadSwitches(ManagerState& state, const std::vector<std::string>& parameters,
                            std::ostream& out) {
  // The options from the environment go in first and the command line is applied over them, on the
  // same switches.
  ApplyOptionString(GetEnv("ZPMGROPT"), state.switches);
  ApplyCommandLine(parameters, state.switches);
  if (state.switches.show_usage) {
    WriteUsage(out);
    // Asking for the usage stops the startup without being an error: errorlevel 0 and no message.
    return Fail(0, "");
  }
  if (!state.switches.config_file.empty()) state.dirs.config_file = state.switches.config_file;
  return Proceed();
}

// The BBS software's own directory, from its environment variable.
StartupOutcome FindBbsDirectory(ManagerState& state) {
  ConfigRecord& record = state.config.record;
  uint8_t bbs = record.Get(cfg::kBbsSoftware);
  // The codes 2 and 4 to 254 are folded into 255, also in the loaded record, so that only 0, 1, 3
  // and 255 remain. A code of 7, for example, becomes 255 and takes the branch without an
  // environment variable.
  if (bbs == 2 || (bbs >= 4 && bbs <= 254)) {
    bbs = 255;
    record.Set(cfg::kBbsSoftware, bbs);
  }
  std::string dir;
  if (bbs == 0 || bbs == 1 || bbs == 3) {
    const char* variable = bbs == 0 ? "RA" : bbs == 1 ? "CONCORD" : "PCB";
    dir = UpperAscii(GetEnv(variable));
    if (dir.empty())
      return Fail(2, std::string("! Please set the '") + variable + "' environment variable.");
    if (bbs == 3 && record.Get(cfg::kUsernet).empty()) {
      return Fail(2, "! Please set the full path to the 'USERNET.XXX' file.");
    }
    if (bbs == 3 && record.Get(cfg::kPcbstats).empty()) {
      return Fail(2, "! Please set the full path to the 'PCBSTATS.DAT' file.");
    }
  } else {
    // No variable belongs to code 255, so the first semaphore directory serves as the BBS
    // directory.
    dir = record.Get(cfg::kSemaphore1);
  }
  state.dirs.bbs = AsDirectory(dir);
  return Proceed();
}

StartupOutcome ReadEvents(ManagerState& state) {
  std::string name = state.dirs.manager + "EVENT.MGR";
  std::optional<std::vector<EventRecord>> events = ReadEventFile(name);
  if (!events) return Fail(2, "Unable to open '" + name + "': File not found");
  std::optional<size_t> at = FindDefaultEvent(*events);
  if (!at) return Fail(2, "Unable to read '" + name + "': @-event not defined");
  EventRecord event = (*events)[*at];
  // The list of events is not kept, so the record carries its own index in the file along.
  event.Set(event_field::kPosition, static_cast<uint8_t>(*at));
  state.events.default_event = event;
  // Until another event takes over, the default event is also the current one.
  state.events.current_event = event;
  return Proceed();
}

void ReadSmallFiles(ManagerState& state) {
  // Neither result is checked, so unlike EVENT.MGR these files cannot make the startup fail with a
  // message here.
  state.nodelists = ReadNodelistFile(state.dirs.manager + "NODELIST.MGR");
  state.data = ReadManagerData(state.dirs.manager + "ZPM_DATA.$$$");
}

}  // namespace

void WriteBanner(std::ostream& out) {
  out << kProductName << "; Version " << kVersionText << "; " << kReleaseNote << "\n"
      << "Multi-line task manager for FidoNet mail and BBS systems\n";
}

void ShowHelp(std::ostream& out) {
  WriteBanner(out);
  WriteUsage(out);
}

// Nothing here needs the screen or the log; failures go back to the caller as an outcome, and only
// the banner and the usage are written to out.
StartupOutcome PrepareStartup(ManagerState& state, const std::vector<std::string>& parameters,
                              std::ostream& out) {
  WriteBanner(out);
  state.dirs.mailer = UpperAscii(GetEnv("ZP"));
  if (state.dirs.mailer.empty()) return Fail(2, "! Please set the 'ZP' environment variable.");
  state.dirs.manager = UpperAscii(GetEnv("ZPMGR"));
  if (state.dirs.manager.empty()) {
    return Fail(2, "! Please set the 'ZPMGR' environment variable.");
  }
  state.dirs.mailer = AsDirectory(state.dirs.mailer);
  state.dirs.manager = AsDirectory(state.dirs.manager);
  if (GetEnv("PROMPT") == kOwnShellPrompt) return Fail(8, "! Cannot load ZPMGR on top of itself.");
  // Set before the switches are read, because a configuration file named there replaces this
  // default.
  state.dirs.config_file = state.dirs.manager + "SETUP.MGR";
  if (StartupOutcome o = ReadSwitches(state, parameters, out); !o.proceed) return o;

  ConfigLoadResult loaded =
      ReadConfiguration(state.dirs.config_file, LoadForm::kStartup, state.config.record);
  if (!loaded.ok) {
    // A file that is held gets that cause as its hint; any other failure gets the hint about a
    // missing file, with advice on creating one.
    std::string hint = loaded.held ? std::string(kHeldFileCause)
                                   : MissingFileHint(state.dirs.config_file,
                                                     CreateConfigurationAdvice(state.dirs.manager));
    return Hinted(Fail(loaded.errorlevel, loaded.message), hint);
  }
  BlSysResult bl = ReadBlSys(state.dirs.mailer);
  if (!bl.ok) {
    return Hinted(Fail(2, bl.message),
                  MissingFileHint(state.dirs.mailer + "BL.SYS", CreateBlSysAdvice()));
  }
  // The ZP variable served only to find BL.SYS; from here on the mailer directory is the one that
  // BL.SYS names.
  state.dirs.mailer = bl.bl_sys.system_directory;
  state.akas = bl.bl_sys.akas;
  ReadSmallFiles(state);
  // Needs the loaded configuration for the BBS code, and must come before DeriveConfiguration,
  // which is given the BBS directory.
  if (StartupOutcome o = FindBbsDirectory(state); !o.proceed) return o;
  if (StartupOutcome o = ReadEvents(state); !o.proceed) return o;

  ConfigRecord& record = state.config.record;
  // Replaces the colours in the loaded record only; entry i of the slot table says which colour
  // setting takes colour i of BL.SYS.
  if (record.Get(cfg::kReadBlSys)) {
    for (size_t i = 0; i < kBlSysColourCount; ++i) {
      record.Set(cfg::Colour(BlSysColourSlots()[i]), bl.bl_sys.colours[i]);
    }
  }
  DeriveConfiguration(state.dirs.bbs, state.config);
  // Tested after the derivation, so it judges the directory as the program will use it.
  if (record.Get(cfg::kInbound).empty()) {
    return Fail(2, "! Path to the \"Inbound\" directory is not defined");
  }
  return Proceed();
}

bool StartOnScreen(ManagerContext& context) {
  ManagerState& state = context.state;
  Screen& screen = context.screen;
  screen.set_no_shadow(state.switches.noshadow);
  // Set before the log is opened, so the debug switches already apply to its first lines.
  context.log.SetDebug(state.switches.debug, state.switches.sdebug);
  ApplyConfiguration(context);
  DrawStatusScreen(context);
  if (!context.log.OpenLog("ZPMGR", true)) {
    // The reason is left in the state, since the result itself only says that the run did not
    // start.
    state.exit_message = UnopenedLogMessage(context.log);
    state.exit_hint = HeldFileHint(context.log.file_name());
    return false;
  }
  if (!BeginRun(context)) return false;
  // The sysop sees the screen at once, not after the wait.
  screen.renderer().Present(screen.buffer());
  context.clock.Sleep(500);
  CallHook(context.hooks.show_last_calls);
  LinuxHostProbe probe;
  AnnounceHost(state.host, state.switches.nomuld, probe,
               [&](char c, const std::string& text) { context.log.WriteStatus(c, text); });
  // Works on the same host state as the announcement above, so it has to follow it.
  ApplyHostToConfiguration(state.host, state.config.record);

  std::mt19937 random(static_cast<unsigned>(context.clock.UnixNow()));
  // Each indicator starts at a phase from 0 to 7, drawn from a generator seeded with the current
  // time.
  for (int& phase : state.loop.indicator_phase) phase = static_cast<int>(random() % 8);
  CallHook(context.hooks.monitor_tasks, false);
  // No clock shows minute -1, so the first tick cannot take the time for unchanged.
  state.loop.last_minute = -1;
  ClockTick(context, screen.palette()[slot::kClock]);
  if (!state.switches.lock_password.empty()) {
    LockKeyboard(context, state.switches.lock_password);
  }
  // Tested by hand because the result is needed; without the hook, mail_waiting keeps its value.
  if (context.hooks.process_netmail) state.loop.mail_waiting = context.hooks.process_netmail();
  RememberRescanStamp(context);
  UpdateSuppressionFlags(context);
  CheckFax(context);
  DrawIndicators(context);
  context.log.WriteStatus(log_char::kPlain, kWaitingLine);
  RememberRouteStamp(context);
  screen.keyboard().Flush();
  RestartBlankingTimer(context);
  StartDefaultEventTimer(context);
  Poll(context);
  // Set after the first poll, so the interval counts from the end of that poll.
  SetTimer(state.loop.poll_timer, context.clock, kPollSeconds);
  return true;
}

}  // namespace zpm
