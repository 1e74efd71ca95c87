/*
 * Builds the run's directory names from HomeDirectory and the ZP variable; an empty mailer name
 * means that ZP is unset or blank.
 */
#include "setup/startup/setup_directories.h"

#include "foundation/config/home_directory.h"
#include "platform/base/environment.h"
#include "setup/session/directory_names.h"

namespace zpm {

SetupDirectories FindSetupDirectories() {
  SetupDirectories dirs;
  dirs.home = WithTrailingSeparator(HomeDirectory());
  std::string mailer = GetEnv("ZP");
  if (!mailer.empty()) dirs.mailer = WithTrailingSeparator(mailer);
  return dirs;
}

}  // namespace zpm
