// The mailer's session histories (INBOUND.HIS, OUTBOUND.HIS and the per-task files) as
// the simulator writes them, one record per session.
#pragma once

#include <string>

#include "manager/history/history_records.h"

namespace zpm::demo {

// Appends one whole record to the task's history file in the mailer directory (a new
// file gets the empty first record that is not an entry; a cut last record is written
// over). False when the file cannot be opened or written.
bool AppendHistoryRecord(const std::string& mailer_directory, HistoryKind kind, int task,
                         const HistoryRecord& record);

}  // namespace zpm::demo
