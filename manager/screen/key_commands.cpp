/*
 * Turns one key press into a command, a menu or a hook call. HandleKey first settles whether the
 * key may act at all, since a blanked screen or a locked keyboard takes it instead, then splits by
 * key code into extended keys and characters. Whatever became of the key, the same closing steps
 * run.
 */
#include "manager/screen/key_commands.h"

#include "foundation/signals.h"
#include "foundation/timers.h"
#include "manager/screen/commands.h"
#include "manager/screen/keyboard_lock.h"
#include "manager/screen/main_loop.h"
#include "manager/screen/menus.h"

namespace zpm {
namespace {

void Invalid(ManagerContext& context) { context.signals.Play(Signal::kInvalidKey); }

void HandleExtendedKey(ManagerContext& context, uint8_t scan) {
  ManagerHooks& hooks = context.hooks;
  // Scan codes 59 to 68 are F1 to F10 and become 1 to 10.
  if (scan >= 59 && scan <= 68) return CallHook(hooks.function_key, scan - 58);
  // The shifted keys follow on from 13, so 84 gives 13 and 93 gives 22. The switch below fills the
  // gaps with 11, 12, 23 and 24, whose scan codes lie apart.
  if (scan >= 84 && scan <= 93) return CallHook(hooks.function_key, scan - 84 + 13);
  switch (scan) {
    case 16: return RunCommand(context, Command::kQuit);
    case 18: return RunCommand(context, Command::kMailReader);
    case 19: return RunCommand(context, Command::kRecentActivity);
    case 22: return OpenMenu(context, Menu::kUtilities);
    case 23: return RunCommand(context, Command::kInboundActivity);
    case 24: return RunCommand(context, Command::kOutboundActivity);
    case 25:
    case 35: return OpenMenu(context, Menu::kPrograms);
    case 33: return RunCommand(context, Command::kForcedPoll);
    case 34: return RunCommand(context, Command::kRequestFiles);
    case 37: return RunCommand(context, Command::kUserKeysHelp);
    case 38: return RunCommand(context, Command::kLockKeyboard);
    case 44: return RunCommand(context, Command::kDosShell);
    case 46: return RunCommand(context, Command::kSetupProgram);
    case 49: return RunCommand(context, Command::kNodelistManager);
    case 50: return OpenMenu(context, Menu::kMail);
    case 133: return CallHook(hooks.function_key, 11);
    case 134: return CallHook(hooks.function_key, 12);
    case 135: return CallHook(hooks.function_key, 23);
    case 136: return CallHook(hooks.function_key, 24);
    case 110: return RunCommand(context, Command::kRescanAllTasks);
    default: return Invalid(context);
  }
}

void HandleCharacter(ManagerContext& context, uint8_t character) {
  ManagerHooks& hooks = context.hooks;
  // Codes below 27 are Ctrl with a letter, counted from A as 1: 6 is Ctrl-F and 20 is Ctrl-T.
  switch (character) {
    case 6: return RunCommand(context, Command::kFaxViewer);
    case 9: return CallHook(hooks.import_netmail);
    case 12: return RunCommand(context, Command::kCallerActivity);
    case 15: return RunCommand(context, Command::kSendMessage);
    case 19: return CallHook(hooks.scan_message_base);
    case 20: return CallHook(hooks.search_packets);
    // The space bar does nothing and gives no error signal.
    case 32: return;
    default: return Invalid(context);
  }
}

}  // namespace

void HandleKey(ManagerContext& context, KeyEvent key) {
  // A key that wakes a blanked screen only wakes it.
  bool was_blanked = context.state.loop.blanked;
  // The blanked state is saved before this call, which ends it. Tested afterwards, the waking key
  // would also run its command.
  WakeScreen(context);
  if (was_blanked) {
  } else if (context.state.loop.locked) {
    TakeLockedKey(context, key);
  } else {
    // A character of 0 or 0xE0 marks an extended key, which its scan code alone identifies.
    if (key.character == 0 || key.character == 0xE0) {
      HandleExtendedKey(context, key.scan);
    } else {
      HandleCharacter(context, key.character);
    }
  }
  CallHook(context.hooks.monitor_tasks, true);
  // A timer of zero seconds is due at once, so the next poll does not wait out its interval.
  SetTimer(context.state.loop.poll_timer, context.clock, 0);
  RestartBlankingTimer(context);
}

}  // namespace zpm
