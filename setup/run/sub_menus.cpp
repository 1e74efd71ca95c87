#include "foundation/ui/windows.h"
#include "setup/menus/menu.h"
#include "setup/menus/menu_frames.h"
#include "setup/run/setup_menus.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/entry_points.h"

namespace zpm {
namespace {

using ScreenTable = ScreenDef (*)();
using EntryPoint = void (*)(SetupSession&);

std::function<MenuResult()> OpensScreen(SetupSession& session, const WindowFrame& frame,
                                        ScreenTable table) {
  return [&session, frame, table] {
    RunConfigScreen(session, table(), session.config, frame);
    return MenuResult();
  };
}

std::function<MenuResult()> OpensEntry(SetupSession& session, EntryPoint open) {
  return [&session, open] {
    open(session);
    return MenuResult();
  };
}

// The sub-menus stand over Main: they show it inactive while open and leave it active.
void RunSubMenu(SetupSession& session, const WindowFrame& parent, Menu& menu) {
  Screen& screen = session.screen;
  menu.leave = [&screen, &parent](MenuLeave) -> MenuResult {
    CloseWindow(screen);
    ShowFrameActive(screen, parent);
    return 0;
  };
  ShowFrameInactive(screen, parent);
  RunMenu(session, menu);
}

}  // namespace

void RunSystemDataMenu(SetupSession& session, const WindowFrame& parent) {
  const WindowFrame frame = SystemDataMenuFrame(session.screen);
  Menu menu{frame, 33, frame.rect.top + 2, {}, {}};
  menu.items = {
      {"Site information", "Site information", "4.4.1",
       OpensScreen(session, frame, SiteInformationScreen)},
      {"System users", "System users", "4.4.2", OpensEntry(session, EditSystemUsers)},
      {"Pathnames", "Pathnames", "4.4.3", OpensScreen(session, frame, PathnamesScreen)},
      {"Filenames", "Filenames", "4.4.4", OpensScreen(session, frame, FilenamesScreen)},
      {"Semaphores", "Semaphore definitions", "4.4.5",
       OpensScreen(session, frame, SemaphoresScreen)},
      {"External utilities", "External utilities for mail and file processing, etc", "4.4.6",
       OpensScreen(session, frame, ExternalUtilitiesScreen)},
      {"\xC0Options", "Options for external utilities", "4.4.7",
       OpensScreen(session, frame, OptionsScreen)},
  };
  RunSubMenu(session, parent, menu);
}

void RunMiscellaneousMenu(SetupSession& session, const WindowFrame& parent) {
  const WindowFrame frame = MiscellaneousMenuFrame(session.screen);
  Menu menu{frame, 33, frame.rect.top + 2, {}, {}};
  menu.items = {
      {"Global options", "Global options", "4.5.1",
       OpensScreen(session, frame, GlobalOptionsScreen)},
      {"Multitasker options", "Multitasking options and limitations", "4.5.2",
       OpensScreen(session, frame, MultitaskerOptionsScreen)},
      {"User functions", "User definable functions", "4.5.3", OpensEntry(session, EditRules)},
      {"Function keys", "User definable function keys", "4.5.4",
       OpensEntry(session, EditFunctionKeys)},
      {"Audio control", "Audio control", "4.5.5", OpensScreen(session, frame, AudioControlScreen)},
      {"Colors", "Adjust colors", "4.5.6", OpensScreen(session, frame, ColorsScreen)},
      {"Log options", "Log options", "4.5.7", OpensScreen(session, frame, LogOptionsScreen)},
      {"Protection", "Protect access to DOS shell, queue manager, nodelist compiler, etc.", "4.5.8",
       OpensScreen(session, frame, ProtectionScreen)},
  };
  RunSubMenu(session, parent, menu);
}

}  // namespace zpm
