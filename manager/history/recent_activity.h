// Recent activity from the mailer tasks' last-call files: the "From:" and "To:" lines
// of the main screen and the Alt-R window with today's and yesterday's counters.
#pragma once

#include <string>

#include "foundation/records/last_call_record.h"
#include "manager/context/manager_context.h"

namespace zpm {

// The Today and Yesterday columns of the activity window, summed over all tasks.
struct ActivityTotals {
  struct Day {
    int64_t inbound_mail_calls = 0;
    int64_t outbound_mail_calls = 0;
    int64_t human_callers = 0;
    int64_t files_received = 0;
    int64_t files_sent = 0;
    int64_t completed_sessions = 0;
    int64_t failed_sessions = 0;
    int64_t file_requests = 0;
    int64_t bytes_received = 0;
    int64_t bytes_sent = 0;
    void Add(const ActivityCounters& counters);
    bool operator==(const Day&) const = default;
  };
  Day today;
  Day yesterday;
};

// The latest inbound and outbound call of all tasks, as the main screen shows them.
struct LastCalls {
  std::optional<LastCallRecord> inbound;   // the record whose inbound half won
  std::optional<LastCallRecord> outbound;  // the record whose outbound half won
};

// LASTCALL.ZP, then LASTCALL.002 and on up to the first missing number (at most 255);
// a file that cannot be opened is skipped. The latest non-zero time of each half wins,
// the file read first on equal times. directory is the mailer directory.
LastCalls FindLastCalls(const std::string& directory);

// Every existing last-call file (LASTCALL.ZP, LASTCALL.002..255, gaps allowed), each
// opened with up to 20 attempts, counted by its own date against today on the clock:
// dated today, its today counters go to Today and its yesterday counters to
// Yesterday; dated the day before, its today counters go to Yesterday; older, nothing.
ActivityTotals CountRecentActivity(const std::string& directory, const Clock& clock);

// Draws the "From:" and "To:" lines on rows 18..21 of the main screen; a half that no
// task has filled leaves its two rows blank.
void ShowLastCalls(ManagerContext& context, const std::string& directory);

// Alt-R: asks for the manager password when Utilities is protected, then shows the
// activity window until a key is pressed or 30 seconds have passed.
void ShowRecentActivity(ManagerContext& context, const std::string& directory);

}  // namespace zpm
