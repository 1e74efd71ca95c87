// zpmgr: the task manager. Watches every line of a multi-line FidoNet mail and BBS
// system through semaphore files and runs the programs that the mail needs.
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/launch/dos_shell.h"
#include "foundation/launch/launcher.h"
#include "foundation/run/log.h"
#include "foundation/run/program_identity.h"
#include "foundation/ui/screen.h"
#include "manager/context/manager_context.h"
#include "manager/context/signals.h"
#include "manager/events/event_scheduler.h"
#include "manager/function_keys/function_keys.h"
#include "manager/history/caller_history.h"
#include "manager/history/mail_history.h"
#include "manager/inbound/inbound_processing.h"
#include "manager/loop/main_loop.h"
#include "manager/monitor/task_monitor.h"
#include "manager/netmail/netmail_dialogs.h"
#include "manager/nodelist/nodelist_update.h"
#include "manager/rules/rules_engine.h"
#include "manager/run/run_time_report.h"
#include "manager/run/startup.h"
#include "manager/screen/screen_log_window.h"
#include "manager/state/host.h"
#include "manager/status/status_publisher.h"
#include "platform/base/environment.h"
#include "platform/process/clock.h"
#include "platform/process/process_signals.h"
#include "platform/process/run_time_error.h"
#include "platform/terminal/console_io.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/video_buffer.h"

namespace zpm {
namespace {

// Set by the signal handler: the only state a handler may touch.
volatile std::sig_atomic_t stop_signal = 0;

void OnStopSignal(int signal_number) { stop_signal = signal_number; }

// What a crash signal does: the run-time error report of the run in progress. The
// process is lost anyway, so the report may use what a handler normally must not.
std::function<void(int code)> crash_report;

void OnCrashSignal(int signal_number) {
  RestoreDefaultAction(signal_number);
  if (crash_report) crash_report(signal_number == SIGFPE ? 200 : 216);
  EndProcessAtOnce(1);
}

// Ends the process after the orderly exit: the terminal is given back and the exit
// message shown below whatever the shell showed before.
class ProcessEnd : public ProgramEnd {
 public:
  ProcessEnd(Terminal& terminal, const ManagerState& state) : terminal_(terminal), state_(state) {}
  // Runs first when the program ends (the status file's last word).
  void set_on_end(std::function<void()> on_end) { on_end_ = std::move(on_end); }
  [[noreturn]] void End(int errorlevel) override {
    if (on_end_) on_end_();
    terminal_.Stop();
    if (!state_.exit_message.empty()) std::cout << state_.exit_message << std::endl;
    if (!state_.exit_hint.empty()) std::cout << state_.exit_hint << std::endl;
    std::exit(errorlevel);
  }

 private:
  Terminal& terminal_;
  const ManagerState& state_;
  std::function<void()> on_end_;
};

int Run(ManagerState& state) {
  if (RefuseUndrivableTerminal("zpmgr", "the status screen", std::cout)) return 1;
  InstallStopSignals(OnStopSignal);
  TerminalSession session;
  SystemClock& clock = session.clock();
  Terminal& terminal = session.terminal();
  Renderer& renderer = session.renderer();
  Screen screen(session.buffer(), renderer, session.keyboard(), clock, session.speaker());
  screen.SetGeometry();
  ScreenLogWindow log_window(screen, state);
  Log log(clock, log_window);
  SignalPlayer signals(session.speaker(), clock);
  Launcher launcher(renderer);
  ProcessEnd end(terminal, state);
  ManagerHooks hooks;
  ManagerContext context{state, clock, screen, log, signals, launcher, end, hooks};
  log_window.set_on_line([&] { NoteStatusLine(context); });
  hooks.redraw_log_window = [&log_window] { log_window.Redraw(); };
  hooks.stop_requested = [] { return stop_signal != 0; };
  // A stop signal that comes while a dialog waits for keys (or the terminal has gone
  // away under it) ends the program there, as it does in the main loop.
  bool ending = false;
  screen.hooks().idle = [&context, &ending] {
    if (ending) return;
    if (StopRequested(context)) {
      ending = true;
      EndIfStopRequested(context);
      return;
    }
    WorkWhileDialogWaits(context);
  };
  ConnectInboundProcessing(context);
  ConnectNodelistUpdate(context);
  ConnectMonitor(context);
  ConnectEventScheduler(context);
  ConnectNetmail(context);
  ConnectFunctionKeys(context);
  ConnectRules(context);
  ConnectCallerHistory(context);
  ConnectMailHistory(context);
  StatusPublisher status(context, log_window);
  ConnectStatusFile(context, status);
  end.set_on_end([&] { status.End(state.exit_message); });
  screen.hooks().alt_z = [&](int) { PromptShell(launcher, AnsiConsolePresent()); };

  crash_report = [&](int code) {
    std::string message = ReportRunTimeError(context, code, "0000:0000", log_window.Lines());
    status.End(message);
    terminal.Stop();
    std::cout << message << std::endl;
  };
  InstallCrashSignals(OnCrashSignal);
  try {
    if (!StartOnScreen(context)) {
      terminal.Stop();
      std::cout << state.exit_message << std::endl;
      if (!state.exit_hint.empty()) std::cout << state.exit_hint << std::endl;
      return 1;
    }
    RunMainLoop(context);
  } catch (const RunTimeError& error) {
    std::string message =
        ReportRunTimeError(context, error.code(), error.address(), log_window.Lines());
    status.End(message);
    terminal.Stop();
    std::cout << message << std::endl;
    return 1;
  }
}

}  // namespace
}  // namespace zpm

int main(int argc, char** argv) {
  zpm::EnsureComspec();
  zpm::ManagerState state;
  zpm::LinuxHostProbe probe;
  state.host = zpm::DetectHost(probe);
  std::vector<std::string> parameters(argv + 1, argv + argc);
  if (zpm::AnswerVersion("zpmgr", parameters, std::cout)) return 0;
  if (zpm::AsksForHelp(parameters)) {
    zpm::ShowHelp(std::cout);
    return 0;
  }
  zpm::StartupOutcome outcome = zpm::PrepareStartup(state, parameters, std::cout);
  if (!outcome.proceed) {
    if (!outcome.message.empty()) std::cout << outcome.message << std::endl;
    if (!outcome.hint.empty()) std::cout << outcome.hint << std::endl;
    return outcome.errorlevel;
  }
  return zpm::Run(state);
}
