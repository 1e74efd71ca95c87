// The task manager's parts in one process, on an installation in a temporary
// directory: a headless screen on a fake clock, the log, the launcher, and a
// program end that records the errorlevel instead of ending the test.
#pragma once

#include <optional>

#include "foundation/config/config_loader.h"
#include "foundation/launch/launcher.h"
#include "foundation/run/log.h"
#include "foundation/text/text_trim.h"
#include "foundation/ui/windows.h"
#include "manager/context/manager_context.h"
#include "manager/context/signals.h"
#include "manager/screen/screen_log_window.h"
#include "platform/base/environment.h"
#include "tests/manager/installation_fixture.h"
#include "tests/support/screen_fixture.h"

namespace zpm::test {

// Thrown by ThrowingEnd so that the code after an exit does not run.
struct ProgramEnded {
  int errorlevel;
};

class ThrowingEnd : public ProgramEnd {
 public:
  void End(int errorlevel) override {
    errorlevel_ = errorlevel;
    throw ProgramEnded{errorlevel};
  }
  std::optional<int> errorlevel() const { return errorlevel_; }

 private:
  std::optional<int> errorlevel_;
};

struct ManagerFixture {
  Installation installation;
  ScreenFixture screen_fixture;
  ManagerState state;
  ScreenLogWindow log_window{screen_fixture.screen, state};
  Log log{screen_fixture.clock, log_window};
  SignalPlayer signals{screen_fixture.speaker, screen_fixture.clock};
  Launcher launcher{screen_fixture.renderer};
  ThrowingEnd end;
  ManagerHooks hooks;
  ManagerContext context{
      state, screen_fixture.clock, screen_fixture.screen, log, signals, launcher, end, hooks};

  ManagerFixture() {
    EnsureComspec();  // as every program start does
    Load();
  }

  // Takes the installation's configuration as startup does.
  void Load() {
    state.config.record = installation.config();
    state.dirs.mailer = installation.MailerDir();
    state.dirs.manager = installation.ManagerDir();
    state.dirs.bbs = installation.SemaphoreDir();
    state.dirs.config_file = installation.ManagerDir() + "SETUP.MGR";
    DeriveConfiguration(state.dirs.bbs, state.config);
    log.Configure(state.config.record.Get(cfg::kLogFile), 0x07FF);
  }
  FakeClock& clock() { return screen_fixture.clock; }
  ScriptedKeyboard& keyboard() { return screen_fixture.keyboard; }
  TempDir& dir() { return installation.dir(); }
  // The lines of the log window, as the screen shows them.
  std::vector<std::string> Shown() const {
    std::vector<std::string> rows;
    for (size_t i = 0; i < log_window.Lines().size(); ++i) {
      int row = kLogWindowTop + static_cast<int>(i);
      rows.push_back(TrimRight(ReadRowText(screen_fixture.screen, 3, row, 78)));
    }
    return rows;
  }
  static constexpr int kLogWindowTop = 3;
  bool ShowsLine(const std::string& text) const {
    for (const std::string& line : Shown()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace zpm::test
