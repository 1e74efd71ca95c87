// The screens the setup program's menus open, one function each; each lives in the
// folder of its subsystem and returns when its screen has been left.
#pragma once

#include <string_view>

#include "setup/session/setup_session.h"

namespace zpm {

// Semaphore rules ("User functions", System data menu).
void EditRules(SetupSession& session);
// EVENT.MGR (Main 3).
void ManageEvents(SetupSession& session);
// NODELIST.MGR (Main 4).
void ManageNodelists(SetupSession& session);
// System users and Function keys (System data menu).
void EditSystemUsers(SetupSession& session);
void EditFunctionKeys(SetupSession& session);
// Export data (Main 5).
void ExportData(SetupSession& session);
// The mailer's configuration (BL.SYS in the mailer directory) into the record.
void ImportFromMailer(SetupSession& session);
// F1/Alt-H: the documentation viewer at a section such as "4.5.6", with the help
// text of the item that was selected.
void ShowDocumentation(SetupSession& session, std::string_view section, std::string_view help_text);
// F3/Alt-E: the file editor.
void EditFile(SetupSession& session);

}  // namespace zpm
