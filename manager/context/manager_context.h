// The services every part of the task manager works with, passed by reference: the
// run's state, the clock, the screen, the log, the signals, the launcher, and the way
// the program ends.
#pragma once

#include "foundation/run/log.h"
#include "manager/context/manager_hooks.h"
#include "manager/context/signals.h"
#include "manager/state/manager_state.h"
#include "platform/process/clock.h"

namespace zpm {

class Screen;
class Launcher;

// Ends the program with an errorlevel after the orderly exit has done its work. The
// program's own implementation restores the terminal, shows the exit message and
// never returns; tests record the call.
class ProgramEnd {
 public:
  virtual ~ProgramEnd() = default;
  virtual void End(int errorlevel) = 0;
};

struct ManagerContext {
  ManagerState& state;
  Clock& clock;
  Screen& screen;
  Log& log;
  SignalPlayer& signals;
  Launcher& launcher;
  ProgramEnd& end;
  ManagerHooks& hooks;

  const ConfigRecord& config() const { return state.config.record; }
  // The Semaphore 1 directory, ending in "\".
  std::string Semaphore1() const;
  std::string Semaphore2() const;
};

}  // namespace zpm
