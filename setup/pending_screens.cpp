// Stand-ins for the screens that are built in their own folders, so that zpmcfg
// links meanwhile: each does nothing. The real screens replace them one by one.
#include "setup/entry_points.h"

namespace zpm {

void EditRules(SetupSession&) {}
void ManageEvents(SetupSession&) {}
void ManageNodelists(SetupSession&) {}
void EditSystemUsers(SetupSession&) {}
void EditFunctionKeys(SetupSession&) {}
void ExportData(SetupSession&) {}
void ImportFromMailer(SetupSession&) {}
void ShowDocumentation(SetupSession&, std::string_view, std::string_view) {}
void EditFile(SetupSession&) {}

}  // namespace zpm
