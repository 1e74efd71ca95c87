/*
 * Runs the pull-down menus over the status screen and hands the picked command to RunCommand.
 * OpenMenu draws the bar and calls RunOneMenu again and again; each call shows one menu until a
 * key closes it or moves to its neighbour, and the `menu` index and `closed` flag carry the
 * outcome back. The highlighted row of each menu lives in the loop state, so a menu opens again
 * where it was left. A command runs only after the window is closed and the rows the menu used are
 * drawn anew.
 */
#include "manager/screen/menus.h"

#include <optional>
#include <vector>

#include "foundation/dialog_timeout.h"
#include "foundation/palette.h"
#include "foundation/screen.h"
#include "foundation/timers.h"
#include "foundation/ui_strings.h"
#include "foundation/windows.h"
#include "manager/screen/commands.h"
#include "manager/screen/main_loop.h"
#include "manager/screen/status_screen.h"

namespace zpm {
namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
// Scan codes of keys that arrive with character 0; RunOneMenu looks at them only then.
constexpr uint8_t kUpScan = 0x48, kDownScan = 0x50, kLeftScan = 0x4B, kRightScan = 0x4D;
constexpr uint8_t kAltQScan = 16;

struct MenuItem {
  const char* label;
  const char* help;
  Command command;
};

struct MenuDefinition {
  int column;  // where the items start
  std::vector<MenuItem> items;
};

// A menu's position here is its number: OpenMenu casts its argument to it, menu_selection is
// indexed by it, and RunOneMenu wraps it with a literal 3, which must change along with the number
// of menus. Labels within a menu are padded to equal length, because FrameOf measures only the
// first.
const std::vector<MenuDefinition>& Menus() {
  static const std::vector<MenuDefinition> menus = {
      {3,
       {{"Message editor  Alt-E", "Message editor for reading and writing messages",
         Command::kMailReader},
        {"Configure       Alt-C", "Configure options, events, security, etc",
         Command::kSetupProgram},
        {"Nodelist        Alt-N", "Load the nodelist manager", Command::kNodelistManager},
        {"User keys       Alt-K", "Help menu for the user installable function keys",
         Command::kUserKeysHelp},
        {"DOS shell       Alt-Z", "Temporary DOS shell, forces rescan on return",
         Command::kDosShell},
        {"Quit            Alt-Q", "Return to DOS or batch file", Command::kQuit}}},
      {15,
       {{"Recent activity    Alt-R ", "The last 48 hours of system activity",
         Command::kRecentActivity},
        {"Inbound activity   Alt-I ", "Incoming calls for 'x' number of days",
         Command::kInboundActivity},
        {"Outbound activity  Alt-O ", "Outgoing calls for 'x' number of days",
         Command::kOutboundActivity},
        {"Caller activity    Ctrl-L", "List of last human callers in the BBS",
         Command::kCallerActivity},
        {"Send a message     Ctrl-O", "Send an on-line message to a user on-line",
         Command::kSendMessage},
        {"Lock keyboard      Alt-L ", "Lock keyboard with a password against unauthorized use",
         Command::kLockKeyboard},
        {"Restart event      Alt-F7", "Force rescan on all tasks", Command::kRescanAllTasks}}},
      {28,
       {{"Forced poll     Alt-F", "Make a forced poll of a node for waiting mail",
         Command::kForcedPoll},
        {"Request files   Alt-G", "Request one or more files from another node",
         Command::kRequestFiles}}},
  };
  return menus;
}

uint8_t Colour(ManagerContext& context, int slot) { return context.screen.palette()[slot]; }

void DrawMenuBar(ManagerContext& context) {
  Screen& screen = context.screen;
  WriteAt(screen, 1, 1, Colour(context, slot::kWindowFrames),
          PadRight(" Programs    Utilities    Mail", 80));
  // The letters must match the bar's text: with a leading blank, Programs starts in column 2,
  // Utilities in 14 and Mail in 27.
  uint8_t highlight = Colour(context, slot::kWindowHighlight);
  WriteAt(screen, 2, 1, highlight, "P");
  WriteAt(screen, 14, 1, highlight, "U");
  WriteAt(screen, 27, 1, highlight, "M");
}

// The 2 added to the width is for the blanks DrawItems puts around a label. The first menu has
// column 3, labels of 21 characters and 6 items, so its frame spans columns 2 to 26 and rows 2 to
// 9, with the items inside on rows 3 to 8.
Rect FrameOf(const MenuDefinition& menu) {
  int width = static_cast<int>(std::string_view(menu.items[0].label).size()) + 2;
  return Rect{menu.column - 1, 2, menu.column + width, 3 + static_cast<int>(menu.items.size())};
}

void DrawItems(ManagerContext& context, const MenuDefinition& menu, int selected) {
  for (size_t i = 0; i < menu.items.size(); ++i) {
    // The local name does not hide the namespace: a name before `::` is looked up among namespaces
    // and types only.
    int slot = static_cast<int>(i) == selected ? slot::kWindowSelect : slot::kWindowText;
    WriteAt(context.screen, menu.column, 3 + static_cast<int>(i), Colour(context, slot),
            std::string(" ") + menu.items[i].label + " ");
  }
  // Padding to 55 wipes the rest of a longer help text from the row selected before.
  WriteAt(context.screen, 3, 23, Colour(context, slot::kHighlight),
          PadRight(menu.items[selected].help, 55));
}

// Waits for a key while the indicators and the clock go on; no value after 30
// seconds without one.
std::optional<KeyEvent> NextMenuKey(ManagerContext& context) {
  // The timer is set afresh on each call, so every key starts the wait again.
  Timer timer;
  SetTimer(timer, context.clock, static_cast<uint32_t>(kDialogTimeoutMs / 1000));
  Keyboard& keyboard = context.screen.keyboard();
  while (!keyboard.KeyWaiting()) {
    if (TimerExpired(timer, context.clock)) return std::nullopt;
    AnimateIndicators(context);
    // The clock shares row 1 with the menu bar, hence the frame colour and not the clock's own.
    ClockTick(context, Colour(context, slot::kWindowFrames));
    ReleaseTimeSlice(context);
  }
  return keyboard.ReadKey();
}

// Shows one menu until a key closes it or switches to another. Returns the command
// to run, if any; `menu` changes on Left and Right.
std::optional<Command> RunOneMenu(ManagerContext& context, int& menu, bool& closed) {
  const MenuDefinition& definition = Menus()[menu];
  // A reference into the loop state, so each move of the highlight is remembered without a
  // separate save.
  int& selected = context.state.loop.menu_selection[menu];
  int count = static_cast<int>(definition.items.size());
  if (selected >= count) selected = 0;
  OpenWindow(context.screen, FrameOf(definition), Colour(context, slot::kWindowFrames));
  std::optional<Command> command;
  for (;;) {
    DrawItems(context, definition, selected);
    std::optional<KeyEvent> key = NextMenuKey(context);
    DrawIndicators(context);
    // A timeout closes the menu just as Esc does, with no command.
    if (!key || key->character == kEscape) break;
    if (key->character == kEnter) {
      command = definition.items[selected].command;
      break;
    }
    // Typed characters are dropped here, so that their scan codes are not taken for arrows; a
    // keypad digit can share its scan code with one.
    if (key->character != 0) continue;
    // Adding count first keeps the remainder from going negative: with 6 items, row 0 goes to (0 +
    // 6 - 1) % 6 = 5.
    if (key->scan == kUpScan) selected = (selected + count - 1) % count;
    if (key->scan == kDownScan) selected = (selected + 1) % count;
    if (key->scan == kAltQScan) {
      command = Command::kQuit;
      break;
    }
    if (key->scan == kLeftScan || key->scan == kRightScan) {
      // Two steps forward among three menus equal one step back: Left from 0 gives 2, Right from 2
      // gives 0. `closed` stays false, so OpenMenu shows the new menu next.
      menu = (menu + (key->scan == kLeftScan ? 2 : 1)) % 3;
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
  // Removes the last item's help text before the usual hint returns to row 23.
  WriteAt(context.screen, 3, 23, Colour(context, slot::kNormalText), std::string(55, ' '));
  DrawHelpHint(context);
  DrawHeader(context);
  // No minute equals -1, so the remembered minute cannot match the present one when ClockTick
  // runs, now in the clock's own colour.
  context.state.loop.last_minute = -1;
  ClockTick(context, Colour(context, slot::kClock));
  if (command) RunCommand(context, *command);
}

}  // namespace zpm
