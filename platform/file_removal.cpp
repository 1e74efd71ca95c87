/*
 * Resolves a DOS-style name with HostPath and unlinks the result, accepting ENOENT as success.
 */
#include "platform/file_removal.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_path.h"

namespace zpm {

bool RemoveFile(std::string_view dos_name) {
  std::string host = HostPath(dos_name);
  return ::unlink(host.c_str()) == 0 || errno == ENOENT;
}

}  // namespace zpm
