#include "foundation/text/crc32.h"
#include "setup/menus/menu.h"
#include "setup/menus/menu_frames.h"
#include "setup/run/setup_menus.h"
#include "setup/session/entry_points.h"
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
      {"System data", "Miscellaneous system options", "4.4",
       [&] {
         RunSystemDataMenu(session, frame);
         return MenuResult();
       }},
      {"Miscellaneous", "Miscellaneous options", "4.5",
       [&] {
         RunMiscellaneousMenu(session, frame);
         return MenuResult();
       }},
      {"Event manager", "Event configuration", "4.6", [&] { return Stay(ManageEvents, session); }},
      {"Nodelist manager", "Automatical nodelist updating", "4.7",
       [&] { return Stay(ManageNodelists, session); }},
      {"Export data", "Export miscellaneous data to text file / printer", "4.8",
       [&] { return Stay(ExportData, session); }},
      {"Information", "Information about ZenoPost Task Manager. Use ~F1~ for on-line", "4.9",
       [&] { return Stay(ShowInformation, session); }},
      {"Exit to DOS", "Exit program. Use ~Alt-Z~ to temporary shell to DOS", "4.10",
       [&] { return leave(MenuLeave::kEsc); }},
  };
  return RunMenu(session, menu);
}

}  // namespace zpm
