// What a demo installation has seen before its first minute: a few mail sessions in the
// mailer's histories and a few callers in the BBS's callers' log, so that Alt-I, Alt-O
// and Ctrl-L show data from the start.
#pragma once

#include <string>

#include "platform/process/clock.h"

namespace zpm::demo {

// Three inbound and two outbound sessions of task 1, an hour or two before now.
bool WriteStartingHistories(const std::string& mailer_directory, const LocalTime& now);

// LASTCALL.BBS (RemoteAccess) in the BBS directory with three callers of today.
bool WriteCallerLog(const std::string& bbs_directory);

}  // namespace zpm::demo
