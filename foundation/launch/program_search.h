// Looking programs up the DOS way: checking a name, completing it with .COM, .EXE or
// .BAT, walking PATH, finding the command processor and a swap directory.
//
// Names stay in DOS form (C:\BIN\TOSS, /usr/bin/sh); files are found through
// HostPath, so case does not matter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/launch/child_environment.h"

namespace zpm {

namespace path_check {
constexpr int kWildcards = 0x0001;
constexpr int kExtension = 0x0002;
constexpr int kFileName = 0x0004;
constexpr int kDirectory = 0x0008;
constexpr int kDrive = 0x0010;
constexpr int kExists = 0x0020;
// Bits 8..14: the file's DOS attributes shifted left by 8.
constexpr int kAttributeShift = 8;
constexpr int kReadOnlyFile = 0x0100;
constexpr int kDirectoryFile = 0x1000;

constexpr int kInvalidDrive = -1;
constexpr int kInvalidPath = -2;
constexpr int kInvalidName = -3;
constexpr int kInvalidDriveLetter = -4;
constexpr int kPathTooLong = -5;
constexpr int kCriticalError = -6;
}  // namespace path_check

struct CheckedPath {
  int flags = 0;      // path_check bits, or a negative error
  std::string drive;  // "C:" or empty
  std::string dir;    // up to and including the last separator
  std::string name;
  std::string ext;   // with its dot
  std::string full;  // the absolute host path
};

// The host path of a DOS-style name, made absolute against the current directory.
std::string AbsoluteHostPath(std::string_view dos_name);

// Splits and checks a name. With must_exist the directory part must be an existing
// directory (else kInvalidPath) and kExists with the attributes is reported; a name
// without a file part (C:\TEMP\, .\) reports the directory itself.
CheckedPath CheckPath(std::string_view text, bool must_exist);

namespace program_kind {
constexpr int kProgram = 1;
constexpr int kBatch = 2;          // .BAT, .BTM or .CMD: run through the command processor
constexpr int kProcessorOnly = 3;  // empty name, a command processor exists
constexpr int kNotFound = 0;
constexpr int kNoProcessor = -7;  // empty name, no command processor
}  // namespace program_kind

// True for the extensions of batch files (.BAT, .BTM, .CMD; any case).
bool IsBatchExtension(std::string_view ext);

// Finds a program and completes name in place: the name as given, then with .COM,
// .EXE and .BAT; in the current directory first and, for a name without drive or
// directory, along path_value. Returns a program_kind or a path_check error
// (kInvalidName also for wildcards or a missing file name).
int FindProgram(std::string& name, std::string_view path_value, bool have_processor);

// The elements of a PATH value: separated by ";", and by ":" where it is not the
// colon of a drive letter, so both C:\BIN;D:\UTIL and /usr/bin:/bin work.
std::vector<std::string> PathElements(std::string_view path_value);

struct CommandProcessor {
  std::string path;       // empty when none was found
  std::string arguments;  // its own argument text, with one blank appended when not empty
  bool found() const { return !path.empty(); }
};

// COMSPEC (through the child environment; set to /bin/sh first when the process has
// none), split into the processor and its own arguments; else COMMAND.COM along PATH.
CommandProcessor FindCommandProcessor(const ChildEnvironment& environment);

// TMP, TEMP, the current directory, the root: the first that is an existing,
// writable directory, as an absolute host path.
std::optional<std::string> FindSwapDirectory(const ChildEnvironment& environment);

}  // namespace zpm
