/*
 * Takes both directories from environment variables and adds the trailing separator.
 */
#include "setup/startup/setup_directories.h"

#include "platform/environment.h"
#include "setup/directory_names.h"

namespace zpm {

SetupDirectories FindSetupDirectories(std::string_view program_directory) {
  SetupDirectories dirs;
  std::string home = GetEnv("ZPMGR");
  if (home.empty()) home = std::string(program_directory);
  dirs.home = WithTrailingSeparator(home);
  std::string mailer = GetEnv("ZP");
  // An empty value must stay empty, because CreateConfiguration tests it before importing.
  if (!mailer.empty()) dirs.mailer = WithTrailingSeparator(mailer);
  return dirs;
}

}  // namespace zpm
