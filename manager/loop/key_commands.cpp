/*
 * Takes a keystroke through waking, the keyboard lock and dispatch, in that order. An unlocked key
 * is tried as a user function key, then as a row of the key table, and otherwise sounds the
 * invalid-key signal. The closing steps run on each of these paths once the key's work returns.
 */
#include "manager/loop/key_commands.h"

#include <optional>

#include "foundation/run/timers.h"
#include "manager/context/signals.h"
#include "manager/loop/commands.h"
#include "manager/loop/key_bindings.h"
#include "manager/loop/main_loop.h"
#include "manager/screen/keyboard_lock.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {
namespace {

void Invalid(ManagerContext& context) { context.signals.Play(Signal::kInvalidKey); }

// The number (1..24) of a user function key: F1..F12, then Shift-F1..Shift-F12.
std::optional<int> UserFunctionKey(KeyEvent key) {
  if (key.character != 0 && key.character != 0xE0) return std::nullopt;
  for (int n = 1; n <= 12; ++n) {
    if (key.scan == scan::FunctionKey(n)) return n;
    // Shifted keys follow the plain ones: Shift-F3 gives 3 + 12 = 15.
    if (key.scan == scan::FunctionKey(n, scan::Modifier::kShift)) return n + 12;
  }
  return std::nullopt;
}

void HandleMainScreenKey(ManagerContext& context, KeyEvent key) {
  if (std::optional<int> n = UserFunctionKey(key)) return CallHook(context.hooks.function_key, *n);
  if (const KeyBinding* binding = BindingOf(key)) return RunCommand(context, binding->command);
  Invalid(context);
}

}  // namespace

void HandleKey(ManagerContext& context, KeyEvent key) {
  // A key that wakes a blanked screen only wakes it.
  bool was_blanked = context.state.loop.blanked;
  // The test below uses the copy taken before this call, so waking cannot turn the same key into a
  // command.
  WakeScreen(context);
  if (was_blanked) {
  } else if (context.state.loop.locked) {
    TakeLockedKey(context, key);
  } else {
    HandleMainScreenKey(context, key);
  }
  CallHook(context.hooks.monitor_tasks, true);
  // Only makes the poll due; it runs in the timed work of a later loop pass.
  SetTimer(context.state.loop.poll_timer, context.clock, 0);
  RestartBlankingTimer(context);
}

}  // namespace zpm
