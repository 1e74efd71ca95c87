#include "foundation/ui/windows.h"
#include "setup/menus/menu.h"
#include "setup/menus/menu_frames.h"
#include "setup/run/setup_menus.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/entry_points.h"
#include "setup/session/help_sections.h"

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
      {"Site information", "Site information", help_section::kSiteInformation,
       OpensScreen(session, frame, SiteInformationScreen)},
      {"System users", "System users", help_section::kSystemUsers,
       OpensEntry(session, EditSystemUsers)},
      {"Pathnames", "Pathnames", help_section::kPathnames,
       OpensScreen(session, frame, PathnamesScreen)},
      {"Filenames", "Filenames", help_section::kFilenames,
       OpensScreen(session, frame, FilenamesScreen)},
      {"Semaphores", "Semaphore definitions", help_section::kSemaphores,
       OpensScreen(session, frame, SemaphoresScreen)},
      {"External utilities", "External utilities for mail and file processing, etc",
       help_section::kExternalUtilities, OpensScreen(session, frame, ExternalUtilitiesScreen)},
      {"\xC0Options", "Options for external utilities", help_section::kOptions,
       OpensScreen(session, frame, OptionsScreen)},
  };
  RunSubMenu(session, parent, menu);
}

void RunMiscellaneousMenu(SetupSession& session, const WindowFrame& parent) {
  const WindowFrame frame = MiscellaneousMenuFrame(session.screen);
  Menu menu{frame, 33, frame.rect.top + 2, {}, {}};
  menu.items = {
      {"Global options", "Global options", help_section::kGlobalOptions,
       OpensScreen(session, frame, GlobalOptionsScreen)},
      {"Multitasker options", "Multitasking options and limitations",
       help_section::kMultitaskerOptions, OpensScreen(session, frame, MultitaskerOptionsScreen)},
      {"User functions", "User definable functions", help_section::kUserFunctions,
       OpensEntry(session, EditRules)},
      {"Function keys", "User definable function keys", help_section::kFunctionKeys,
       OpensEntry(session, EditFunctionKeys)},
      {"Audio control", "Audio control", help_section::kAudioControl,
       OpensScreen(session, frame, AudioControlScreen)},
      {"Colors", "Adjust colors", help_section::kColors, OpensScreen(session, frame, ColorsScreen)},
      {"Log options", "Log options", help_section::kLogOptions,
       OpensScreen(session, frame, LogOptionsScreen)},
      {"Protection", "Protect access to DOS shell, queue manager, nodelist compiler, etc.",
       help_section::kProtection, OpensScreen(session, frame, ProtectionScreen)},
  };
  RunSubMenu(session, parent, menu);
}

}  // namespace zpm
