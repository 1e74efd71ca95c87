// The task manager's parts in one fuzz process, wired as zpmgr wires them, on a fresh
// tree per input: a headless screen, a keyboard that plays a fixed key script, and
// traps that end the run when a loop runs past its bound or a child would start.
#pragma once

#include <functional>
#include <string_view>

#include "foundation/launch/launcher.h"
#include "foundation/run/log.h"
#include "foundation/ui/screen.h"
#include "manager/context/manager_context.h"
#include "manager/context/signals.h"
#include "manager/screen/screen_log_window.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/video_buffer.h"
#include "tests/fuzz/support/fuzz_tree.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_keyboard.h"

namespace zpm::fuzz {

// A fake clock that traps once it has been read or slept on more often than any
// finite piece of work needs: a loop waiting for a time that never comes.
class TrapClock : public test::FakeClock {
 public:
  LocalTime Now() const override;
  void Sleep(int ms) override;

 private:
  void Count() const;
  mutable long long uses_ = 0;
};

class SilentSpeaker : public Speaker {
 public:
  void SignalStarts() override {}
  void ToneOn(int) override {}
  void ToneOff() override {}
};

class ThrowingEnd : public ProgramEnd {
 public:
  struct Ended {};
  void End(int) override { throw Ended{}; }
};

struct FuzzManager {
  FuzzTree tree;
  TrapClock clock;
  VideoBuffer buffer{80, 25};
  HeadlessRenderer renderer;
  // An hour of fake time without keys means a dialog that never ends.
  test::ScriptedKeyboard keyboard{clock, 60LL * 60 * 1000};
  SilentSpeaker speaker;
  Screen screen{buffer, renderer, keyboard, clock, speaker};
  ManagerState state;
  ScreenLogWindow log_window{screen, state};
  Log log{clock, log_window};
  SignalPlayer signals{speaker, clock};
  Launcher launcher{renderer};
  ThrowingEnd end;
  ManagerHooks hooks;
  ManagerContext context{state, clock, screen, log, signals, launcher, end, hooks};

  FuzzManager();
  // Takes config as startup does, without reading SETUP.MGR.
  void Load(const ConfigRecord& config);
  // Every subsystem connected as zpmgr connects it.
  void ConnectAll();
  // The task manager's startup on the tree's SETUP.MGR, as zpmgr starts: the loads,
  // the status screen, the first passes, then one more monitor pass.
  void RunStartup();
  // Replaces what is left of the key script by script and enough Esc keys to close
  // any dialog it opens.
  void Keys(std::string_view script);
};

// Runs work; the ends a hostile file may rightly cause (the orderly exit, a run-time
// error) return, a dialog that outlives its key script traps, and the trap shows the
// screen, so that the dialog can be seen.
void RunGuarded(const std::function<void()>& work, const Screen* screen = nullptr);

}  // namespace zpm::fuzz
