// Writing one caller's entry into USERON.BBS.
//
// The file is shared in place: LINEMARK runs on several lines at once and the task
// manager reads the file while the BBS is up, so it is not replaced through a
// temporary file but changed under an exclusive lock, which shared readers never
// see half done.
#pragma once

#include <string_view>

#include "foundation/records/users_online_record.h"
#include "platform/process/clock.h"

namespace zpm {

enum class UsersOnlineWrite {
  kWritten,
  kCannotCreate,  // neither opened nor created, or still locked after the wait
  kCannotWrite,
  kCannotClose,
};

// How long a run waits for another program's lock: attempts x wait in all.
constexpr int kUsersOnlineLockAttempts = 200;
constexpr int kUsersOnlineLockWaitMs = 25;

// Writes the record into the line's own slot at (line - 1) x 214, extending the file
// with zero records up to it, then clears every other record of the record's line
// (wherever it stands). The record's line must be 1 or more.
UsersOnlineWrite WriteUsersOnlineEntry(std::string_view dos_name, const UsersOnlineRecord& record,
                                       Clock& clock);

}  // namespace zpm
