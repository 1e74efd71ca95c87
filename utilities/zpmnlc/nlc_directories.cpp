/*
 * Loads the manager's setup from the home directory and takes the nodelist and inbound directories
 * from it. A failed load or an empty nodelist directory returns with problem set and ok still
 * false.
 */
#include "utilities/zpmnlc/nlc_directories.h"

#include "foundation/config/config_loader.h"
#include "foundation/config/home_directory.h"
#include "platform/files/dos_path.h"
#include "platform/process/run_time_error.h"

namespace zpm {

NlcDirectories DirectoriesFromSetup() {
  NlcDirectories dirs;
  std::string file = AsDirectory(HomeDirectory()) + "SETUP.MGR";
  Configuration config;
  ConfigLoadResult loaded = LoadManagerSetup(HomeDirectory(), config);
  if (!loaded.ok) {
    dirs.problem = loaded.message;
    return dirs;
  }
  dirs.nodelist = config.record.Get(cfg::kNodelist);
  if (dirs.nodelist.empty()) {
    dirs.problem = "The \"Nodelist\" directory is not set in '" + file + "'";
    return dirs;
  }
  // Inbound directories are optional: unset ones are skipped and repeats are kept, so inbound may
  // be empty although ok is true.
  for (StringField field : {cfg::kInbound, cfg::kSecInbound, cfg::kAltInbound}) {
    std::string inbound = config.record.Get(field);
    if (!inbound.empty()) dirs.inbound.push_back(inbound);
  }
  dirs.ok = true;
  return dirs;
}

}  // namespace zpm
