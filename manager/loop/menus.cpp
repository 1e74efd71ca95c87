/*
 * Runs the drop-down menus as a loop of their own over the status screen. OpenMenu draws the bar
 * and calls RunOneMenu until it reports closed; Left and Right end a round with a new menu index
 * instead. Each round draws the items, waits in NextMenuKey, which keeps the clock and indicators
 * going, and acts on the key. The chosen command is only carried back, and starts after the window
 * is closed and the main screen redrawn. Selections live in the loop state, so a menu reopens
 * where it was left.
 */
#include "manager/loop/menus.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/run/timers.h"
#include "foundation/ui/dialog_timeout.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "manager/context/waits.h"
#include "manager/loop/commands.h"
#include "manager/loop/key_bindings.h"
#include "manager/loop/main_loop.h"
#include "manager/screen/status_screen.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {
namespace {

struct MenuItem {
  std::string label;  // the name, then the key that runs the command as well
  const char* help;
  Command command;
};

struct MenuDefinition {
  int column;  // where the items start
  std::vector<MenuItem> items;
};

// Builds a menu whose names take name_width columns and key labels key_width.
MenuDefinition MenuOf(int column, int name_width, int key_width,
                      std::initializer_list<std::tuple<const char*, const char*, Command>> items) {
  MenuDefinition menu{column, {}};
  for (const auto& [name, help, command] : items) {
    // The key label comes from the key table, so a changed binding shows here too. "Message
    // editor" padded to 16 and "Alt-E" in 5 columns make a label of 21.
    std::string label = PadRight(name, name_width) + PadRight(KeyLabelOf(command), key_width);
    menu.items.push_back({label, help, command});
  }
  return menu;
}

const std::vector<MenuDefinition>& Menus() {
  // Built once, so the references RunOneMenu takes stay valid. The order must match the values of
  // Menu, which index this list.
  static const std::vector<MenuDefinition> menus = {
      MenuOf(3, 16, 5,
             {{"Message editor", "Message editor for reading and writing messages",
               Command::kMailReader},
              {"Configure", "Configure options, events, security, etc", Command::kSetupProgram},
              {"Nodelist", "Load the nodelist manager", Command::kNodelistManager},
              {"User keys", "Help menu for the user installable function keys",
               Command::kUserKeysHelp},
              {"DOS shell", "Temporary DOS shell, forces rescan on return", Command::kDosShell},
              {"Quit", "Return to DOS or batch file", Command::kQuit}}),
      MenuOf(
          15, 19, 6,
          {{"Recent activity", "The last 48 hours of system activity", Command::kRecentActivity},
           {"Inbound activity", "Incoming calls for 'x' number of days", Command::kInboundActivity},
           {"Outbound activity", "Outgoing calls for 'x' number of days",
            Command::kOutboundActivity},
           {"Caller activity", "List of last human callers in the BBS", Command::kCallerActivity},
           {"Send a message", "Send an on-line message to a user on-line", Command::kSendMessage},
           {"Lock keyboard", "Lock keyboard with a password against unauthorized use",
            Command::kLockKeyboard},
           {"Restart event", "Force rescan on all tasks", Command::kRescanAllTasks}}),
      MenuOf(
          28, 16, 5,
          {{"Forced poll", "Make a forced poll of a node for waiting mail", Command::kForcedPoll},
           {"Request files", "Request one or more files from another node",
            Command::kRequestFiles}}),
  };
  return menus;
}

uint8_t Colour(ManagerContext& context, int slot) { return context.screen.palette()[slot]; }

void DrawMenuBar(ManagerContext& context) {
  Screen& screen = context.screen;
  WriteAt(screen, 1, 1, Colour(context, slot::kWindowFrames),
          PadRight(" Programs    Utilities    Mail", 80));
  uint8_t highlight = Colour(context, slot::kWindowHighlight);
  WriteAt(screen, 2, 1, highlight, "P");
  WriteAt(screen, 14, 1, highlight, "U");
  WriteAt(screen, 27, 1, highlight, "M");
}

Rect FrameOf(const MenuDefinition& menu) {
  // The first label stands for all, which holds while names and key labels fit their padded
  // widths; the menu must not be empty. A label of 21 at column 3 gives a width of 23 and a frame
  // from column 2 to 26, leaving columns 3 to 25 for the text and a space on either side.
  int width = static_cast<int>(menu.items[0].label.size()) + 2;
  return Rect{menu.column - 1, 2, menu.column + width, 3 + static_cast<int>(menu.items.size())};
}

void DrawItems(ManagerContext& context, const MenuDefinition& menu, int selected) {
  for (size_t i = 0; i < menu.items.size(); ++i) {
    int slot = static_cast<int>(i) == selected ? slot::kWindowSelect : slot::kWindowText;
    // Items start on row 3, just below the frame's top line on row 2.
    WriteAt(context.screen, menu.column, 3 + static_cast<int>(i), Colour(context, slot),
            " " + menu.items[i].label + " ");
  }
  // The padding to 55 columns wipes the rest of a longer help text shown before.
  WriteAt(context.screen, 3, 23, Colour(context, slot::kHighlight),
          PadRight(menu.items[selected].help, 55));
}

// Waits for a key while the indicators and the clock go on; no value after 30
// seconds without one.
std::optional<KeyEvent> NextMenuKey(ManagerContext& context) {
  Timer timer;
  // The timer is local, so the time without a key is counted afresh for each key waited for.
  SetTimer(timer, context.clock, static_cast<uint32_t>(kDialogTimeoutMs / 1000));
  Keyboard& keyboard = context.screen.keyboard();
  while (!keyboard.KeyWaiting()) {
    if (TimerExpired(timer, context.clock)) return std::nullopt;
    AnimateIndicators(context);
    // The clock takes the menu bar's colour while a menu is open; OpenMenu redraws it in its own.
    // When the minute changes this also runs the event check, but the loop here calls neither the
    // poll nor the mail chime.
    ClockTick(context, Colour(context, slot::kWindowFrames));
    EndIfStopRequested(context);
    if (context.state.switches.indicator) {
      WaitBriefly(context);  // the spinning indicators keep the time slice
    } else {
      // Waits for the nearer of the timeout and the next minute, so that both are noticed on time;
      // the loop then checks everything again.
      WaitUntilDue(
          context,
          DueWait().Until(timer, context.clock).Until(MillisecondsToNextMinute(context.clock)));
    }
  }
  return keyboard.ReadKey();
}

// Shows one menu until a key closes it or switches to another. Returns the command
// to run, if any; `menu` changes on Left and Right.
std::optional<Command> RunOneMenu(ManagerContext& context, int& menu, bool& closed) {
  const MenuDefinition& definition = Menus()[menu];
  // A reference into the loop state: moving the bar changes the remembered selection directly.
  int& selected = context.state.loop.menu_selection[menu];
  int count = static_cast<int>(definition.items.size());
  // A remembered index past the end of this menu would read beyond its items.
  if (selected >= count) selected = 0;
  OpenWindow(context.screen, FrameOf(definition), Colour(context, slot::kWindowFrames));
  std::optional<Command> command;
  for (;;) {
    DrawItems(context, definition, selected);
    std::optional<KeyEvent> key = NextMenuKey(context);
    DrawIndicators(context);
    // Esc and the timeout leave the command empty, so OpenMenu runs nothing.
    if (!key || key->character == key_char::kEsc) break;
    if (key->character == key_char::kEnter) {
      command = definition.items[selected].command;
      break;
    }
    if (key->character != 0) continue;
    // Adding count first keeps the sum from going negative: with 6 items, Up from 0 gives (0 + 6 -
    // 1) % 6 = 5.
    if (key->scan == scan::kUp) selected = (selected + count - 1) % count;
    if (key->scan == scan::kDown) selected = (selected + 1) % count;
    if (key->scan == scan::kAltQ) {
      command = Command::kQuit;
      break;
    }
    if (key->scan == scan::kLeft || key->scan == scan::kRight) {
      // Adding 2 modulo 3 steps back by one: Left from 0 gives 2, and Right from 2 gives 0. The 3
      // must equal the number of menus. definition and selected still refer to the old menu, so
      // the function has to return here.
      menu = (menu + (key->scan == scan::kLeft ? 2 : 1)) % 3;
      CloseWindow(context.screen);
      return std::nullopt;
    }
  }
  CloseWindow(context.screen);
  closed = true;
  return command;
}

}  // namespace

void OpenMenu(ManagerContext& context, Menu which) {
  int menu = static_cast<int>(which);
  DrawMenuBar(context);
  bool closed = false;
  std::optional<Command> command;
  while (!closed) command = RunOneMenu(context, menu, closed);
  // Clears the same 55 columns that DrawItems used for the help text.
  WriteAt(context.screen, 3, 23, Colour(context, slot::kNormalText), std::string(55, ' '));
  DrawHelpHint(context);
  DrawHeader(context);
  // No minute equals -1, so the next ClockTick draws the clock at once even within the same
  // minute. It also counts as a first tick, which keeps the clock signal silent.
  context.state.loop.last_minute = -1;
  ClockTick(context, Colour(context, slot::kClock));
  // Comes last so that the command starts from the restored main screen, with no menu window open.
  if (command) RunCommand(context, *command);
}

}  // namespace zpm
