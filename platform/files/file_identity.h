// Whether two open files are one and the same file (device and inode), for a reader
// that must tell whether a name still leads to the file it opened a moment ago.
#pragma once

#include "platform/files/dos_file.h"

namespace zpm {

// False when either is closed or cannot be examined.
bool IsSameFile(const DosFile& a, const DosFile& b);

}  // namespace zpm
