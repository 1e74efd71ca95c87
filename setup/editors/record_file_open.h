// Opening a record file that the task manager and the setup program both change:
// for reading and writing with other writers kept out, through the file layer's one
// retry policy, for the moment in which the other program holds it.
#pragma once

#include <string_view>

#include "platform/files/dos_file.h"

namespace zpm {

// The open file, or a closed one; *missing tells a file (or directory) that does
// not exist from one that is held. With create a missing file is created.
DosFile OpenRecordFileForUpdate(std::string_view file_name, bool create, bool* missing = nullptr);

}  // namespace zpm
