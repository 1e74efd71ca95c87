// Screens of the setup program that are still to come: each returns at once.
#include "setup/entry_points.h"

namespace zpm {

void ExportData(SetupSession&) {}
void ImportFromMailer(SetupSession&) {}
void ShowDocumentation(SetupSession&, std::string_view, std::string_view) {}
void EditFile(SetupSession&) {}

}  // namespace zpm
