/*
 * Turns the command line into one update request and hands it to UpdateNodelistIndex, whose result
 * becomes the errorlevel. Bad arguments, help and version end the run before any directory is
 * looked up.
 */
#include "utilities/zpmnlc/zpmnlc.h"

#include <optional>

#include "foundation/run/version.h"
#include "utilities/zpmnlc/index_update.h"
#include "utilities/zpmnlc/nlc_arguments.h"
#include "utilities/zpmnlc/nlc_directories.h"

namespace zpm {

int RunZpmnlc(const std::vector<std::string>& arguments, std::ostream& out) {
  std::string error;
  std::optional<NlcArguments> parsed = ParseNlcArguments(arguments, &error);
  if (!parsed) {
    out << "zpmnlc: " << error << "\n\n" << NlcUsage();
    return 2;
  }
  if (parsed->help) {
    out << NlcUsage();
    return 0;
  }
  if (parsed->version) {
    out << "zpmnlc " << kVersionText << "\n";
    return 0;
  }
  UpdateRequest request;
  request.files = parsed->files;
  request.inbound_directories = parsed->inbound_directories;
  if (parsed->nodelist_directory) {
    request.nodelist_directory = *parsed->nodelist_directory;
  } else {
    NlcDirectories dirs = DirectoriesFromSetup();
    if (!dirs.ok) {
      out << dirs.problem << "\n";
      return 1;
    }
    request.nodelist_directory = dirs.nodelist;
    // Inbound directories from the command line win over those from setup. When the nodelist
    // directory is given as well, setup is not consulted and the inbound list may stay empty.
    if (request.inbound_directories.empty()) request.inbound_directories = dirs.inbound;
  }
  return UpdateNodelistIndex(request, out);
}

}  // namespace zpm
