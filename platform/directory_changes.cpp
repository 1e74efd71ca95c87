/*
 * Both functions map the DOS name through HostPath, then make one system call and report its
 * outcome as a bool.
 */
#include "platform/directory_changes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_path.h"

namespace zpm {

bool MakeDirectory(std::string_view dos_name) {
  std::string host = HostPath(dos_name);
  if (::mkdir(host.c_str(), 0777) == 0) return true;
  struct stat st {};
  // EEXIST also comes from a plain file of that name, so stat must confirm a directory.
  return errno == EEXIST && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(std::string_view dos_name) {
  return ::unlink(HostPath(dos_name).c_str()) == 0;
}

}  // namespace zpm
