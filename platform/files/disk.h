// Free space of a DOS drive.
#pragma once

#include <cstdint>

namespace zpm {

// Available bytes on the file system of the drive's directory (see DriveDirectory);
// -1 when the drive does not exist.
int64_t DriveFreeBytes(char letter);

}  // namespace zpm
