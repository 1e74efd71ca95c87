/*
 * Both functions hand the name to the one resolver that ProcessPathResolver returns, so they share
 * whatever state it keeps.
 */
#include "platform/files/dos_path.h"

#include "platform/files/path_resolver.h"

namespace zpm {

std::string HostPath(std::string_view dos_name) { return ProcessPathResolver().HostPath(dos_name); }

std::optional<std::string> ExistingHostPath(std::string_view dos_name) {
  return ProcessPathResolver().ExistingHostPath(dos_name);
}

}  // namespace zpm
