/*
 * Runs the task manager inside the fuzz process on a counted fake clock, a scripted keyboard and a
 * screen in memory. A target either calls Load and ConnectAll and then works on single functions,
 * or writes an installation and calls RunStartup, which connects the hooks itself. RunGuarded
 * tells a normal end of the program from a hang or a dialog left waiting.
 */
#include "tests/fuzz/support/fuzz_manager.h"

#include <sstream>
#include <stdexcept>

#include "foundation/config/config_loader.h"
#include "foundation/ui/windows.h"
#include "manager/bbs/online_messages.h"
#include "manager/events/event_scheduler.h"
#include "manager/function_keys/function_keys.h"
#include "manager/history/caller_history.h"
#include "manager/history/mail_history.h"
#include "manager/history/recent_activity.h"
#include "manager/inbound/inbound_processing.h"
#include "manager/monitor/task_monitor.h"
#include "manager/netmail/netmail_dialogs.h"
#include "manager/nodelist/nodelist_update.h"
#include "manager/rules/rules_engine.h"
#include "manager/run/startup.h"
#include "platform/process/run_time_error.h"

namespace zpm::fuzz {
namespace {

// Far more clock readings than any pass over a hostile file needs.
constexpr long long kClockBound = 2'000'000;

}  // namespace

LocalTime TrapClock::Now() const {
  Count();
  return FakeClock::Now();
}

void TrapClock::Sleep(int ms) {
  Count();
  FakeClock::Sleep(ms);
}

// Readings and sleeps share one count that runs on for the clock's whole life; use 2,000,001
// traps.
void TrapClock::Count() const {
  if (++uses_ > kClockBound) Trap("a loop ran past its bound (the clock was read too often)");
}

FuzzManager::FuzzManager() {
  // The tree holds no program; should one be found anyway, starting it is a fault.
  launcher.set_hooks({[] { Trap("a child program was started"); }, {}});
  screen.SetGeometry();
}

// Sets the record before DeriveConfiguration, which works on it. A target that needs another BBS
// directory changes it after this call.
void FuzzManager::Load(const ConfigRecord& config) {
  state.config.record = config;
  state.dirs.mailer = "C:\\ZP\\";
  state.dirs.manager = "C:\\MGR\\";
  state.dirs.bbs = "C:\\SEM\\";
  state.dirs.config_file = "C:\\MGR\\SETUP.MGR";
  DeriveConfiguration(state.dirs.bbs, state.config);
  log.Configure(config.Get(cfg::kLogFile), 0x07FF);
}

// The hooks capture this, so the manager must stay where it is while they are in use.
void FuzzManager::ConnectAll() {
  hooks.monitor_tasks = [this](bool announce) { MonitorTasks(context, announce); };
  hooks.show_last_calls = [this] { ShowLastCalls(context, state.dirs.mailer); };
  hooks.recent_activity = [this] { ShowRecentActivity(context, state.dirs.mailer); };
  // Takes the hook set two lines above, so it cannot move before it.
  state.monitor.hooks.update_recent_activity = hooks.show_last_calls;
  ConnectInboundProcessing(context);
  ConnectNodelistUpdate(context);
  ConnectEventScheduler(context);
  ConnectNetmail(context);
  ConnectFunctionKeys(context);
  ConnectRules(context);
  ConnectCallerHistory(context);
  ConnectMailHistory(context);
}

void FuzzManager::RunStartup() {
  ConnectAll();
  RunGuarded(
      [&] {
        std::ostringstream out;
        if (!PrepareStartup(state, {}, out).proceed) return;
        if (StartOnScreen(context)) hooks.monitor_tasks(true);
      },
      &screen);
}

// Drops keys left from an earlier script, then adds eight Esc so that nested dialogs close once
// the script is used up.
void FuzzManager::Keys(std::string_view script) {
  while (keyboard.KeyWaiting()) keyboard.ReadKey();
  keyboard.Type(script);
  for (int i = 0; i < 8; ++i) keyboard.Type("{Esc}");
}

// Ended and RunTimeError count as normal ends. They are caught ahead of std::runtime_error, which
// traps with the screen's text; with a null screen only the message is shown.
void RunGuarded(const std::function<void()>& work, const Screen* screen) {
  try {
    work();
  } catch (const ThrowingEnd::Ended&) {
  } catch (const RunTimeError&) {
  } catch (const std::runtime_error& error) {
    std::string shown;
    for (int row = 1; screen != nullptr && row <= screen->rows(); ++row) {
      shown += "| " + ReadRowText(*screen, 1, row, screen->columns()) + "\n";
    }
    Trap(std::string("a dialog waited past its key script: ") + error.what() + "\n" + shown);
  }
}

}  // namespace zpm::fuzz
