// Semaphore files: empty files whose existence or time stamp is the signal between
// the task manager, the mailer tasks, the BBS and batch files.
//
// Every test is a fresh find-first on the directory and reads no file contents.
// Names accept DOS wildcards and only ordinary files match: directories, hidden and
// system files never do. An unreadable or missing directory has no matches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/run/log.h"

namespace zpm {

// True when an ordinary file matches name. Trailing blanks and zero bytes are
// removed, $[NAME] macros expanded, a..z upper-cased and the name cut at its first
// blank. An empty name never exists.
bool SemaphoreExists(std::string_view name);

// The name as SemaphoreExists looks it up: trimmed, expanded, upper-cased and cut.
std::string SemaphoreName(std::string_view name);
// The same name in the case as written: what a program that makes the semaphore
// (rather than finds it) creates.
std::string SemaphoreFileName(std::string_view name);

// Prepared like SemaphoreExists; true when a directory or an ordinary file matches.
bool DirectoryExists(std::string_view name);

// "?" followed by one to three digits (and nothing else): a program that stands for an
// exit with that errorlevel.
bool IsErrorlevelProgram(std::string_view name);

// The test made before a processor is started: "?" and one to three digits (an exit
// with that errorlevel) always exists; otherwise the name (macros expanded,
// upper-cased, cut at its first blank) must match an ordinary file as given, or its
// file part in the current directory or along PATH. found_path, when given, receives
// the name that matched (empty for the "?" form).
bool ProgramExists(std::string_view name, std::string* found_path = nullptr);

// Creates name as an empty file when nothing matches it, else sets the time stamp
// of the first match to the current time plus one second. A name with wildcards that
// matches nothing creates nothing. A new file is made only where nothing holds the
// name: a symbolic link there (dangling or not) or a special file is left alone and
// logged, never followed. Writes the debugging line when DEBUG is on.
void CreateSemaphore(Log& log, std::string_view name);

// Deletes every ordinary file that matches name; an empty name does nothing. Writes
// the debugging line when DEBUG is on.
void DeleteSemaphore(Log& log, std::string_view name);

// The packed DOS date and time of the first match, 0 when nothing matches.
int32_t FileStamp(std::string_view name);
// The full modification time of the first match in nanoseconds, 0 when nothing
// matches: for change tests that must see two touches inside one 2-second step.
int64_t FileStampNs(std::string_view name);
// The size of the first match, -1 when nothing matches.
int64_t FileSize(std::string_view name);
// The directory part of name + the first matching file name; empty when none.
std::string FirstMatch(std::string_view name);
// The name (without directory) of the match with the newest packed date and time;
// the first in name order among equals; empty when nothing matches.
std::string NewestFile(std::string_view mask);

}  // namespace zpm
