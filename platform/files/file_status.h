// What a host path names (missing, a file, a directory, a device) and what this process
// may do with it, for the checks that look at a path without opening it.
#pragma once

#include <string>

namespace zpm {

enum class FileKind {
  kMissing,
  kUnreadable,  // the host could not tell (an I/O error)
  kRegular,
  kDirectory,
  kDevice,  // a character device or a pipe
  kOther,
};

// Follows symbolic links.
FileKind KindOfFile(const std::string& host_path);

// True when this process may run the file.
bool MayExecute(const std::string& host_path);
// True when this process may create files in the directory.
bool MayCreateFilesIn(const std::string& host_directory);

// True when the file's group or other users may read, write or run it (a secret kept
// in it is then no secret); false for a missing file.
bool OthersMayAccess(const std::string& host_path);

}  // namespace zpm
