#include "foundation/text/crc32.h"
#include "setup/menus/menu.h"
#include "setup/menus/menu_frames.h"
#include "setup/run/setup_menus.h"
#include "setup/session/entry_points.h"
#include "setup/session/help_sections.h"
#include "setup/startup/exit_setup.h"

namespace zpm {
namespace {

void NoteChanges(SetupSession& session) {
  if (Crc32(session.config.raw()) != session.loaded_crc) session.changed = true;
}

// Runs a screen that returns to the menu.
MenuResult Stay(void (*screen)(SetupSession&), SetupSession& session) {
  screen(session);
  return std::nullopt;
}

}  // namespace

int RunMainMenu(SetupSession& session) {
  // Leaving by the timer counts the edits as well: an unattended run that times out
  // must save them (the question answers Y), not drop them.
  auto leave = [&session](MenuLeave) -> MenuResult {
    NoteChanges(session);
    return ExitSetup(session, 0);
  };
  const WindowFrame frame = MainMenuFrame();
  Menu menu{frame, 32, 10, {}, leave};
  menu.items = {
      {"System data", "Miscellaneous system options", help_section::kSystemData,
       [&] {
         RunSystemDataMenu(session, frame);
         return MenuResult();
       }},
      {"Miscellaneous", "Miscellaneous options", help_section::kMiscellaneous,
       [&] {
         RunMiscellaneousMenu(session, frame);
         return MenuResult();
       }},
      {"Event manager", "Event configuration", help_section::kEventManager,
       [&] { return Stay(ManageEvents, session); }},
      {"Nodelist manager", "Automatical nodelist updating", help_section::kNodelistManager,
       [&] { return Stay(ManageNodelists, session); }},
      {"Export data", "Export miscellaneous data to text file / printer", help_section::kExportData,
       [&] { return Stay(ExportData, session); }},
      {"Information", "Information about ZenoPost Task Manager. Use ~F1~ for on-line",
       help_section::kInformation, [&] { return Stay(ShowInformation, session); }},
      {"Exit to DOS", "Exit program. Use ~Alt-Z~ to temporary shell to DOS",
       help_section::kExitToDos, [&] { return leave(MenuLeave::kEsc); }},
  };
  return RunMenu(session, menu);
}

}  // namespace zpm
