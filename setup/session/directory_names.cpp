/*
 * Completes a directory name in the style it is written in: C:/A becomes C:/A/, while a mix such
 * as C:/A\B gets the backslash.
 */
#include "setup/session/directory_names.h"

#include "platform/files/dos_path.h"

namespace zpm {

std::string WithTrailingSeparator(std::string_view directory) {
  std::string stored(directory);
  if (stored.empty() || IsSeparator(stored.back())) return stored;
  const bool slashes =
      stored.find('/') != std::string::npos && stored.find('\\') == std::string::npos;
  stored += slashes ? '/' : '\\';
  return stored;
}

}  // namespace zpm
