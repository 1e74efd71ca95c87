/*
 * Sets a file's mode outright with chmod, unaffected by the umask.
 */
#include "platform/executable_files.h"

#include <sys/stat.h>

namespace zpm {

bool MakeExecutable(const std::string& host_path) { return ::chmod(host_path.c_str(), 0755) == 0; }

}  // namespace zpm
