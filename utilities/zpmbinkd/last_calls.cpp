/*
 * Adds ended sessions to the last-call file of their line by reading the file, changing the record
 * and writing it back. Count queues a session and writes the line's whole queue if its last write
 * is long enough ago; otherwise the queue waits for a later Count or for Flush. Both maps are
 * keyed by the line's index in lines_, not by its node number. lines_ and clock_ are references,
 * so their owners must outlive this object.
 */
#include "utilities/zpmbinkd/last_calls.h"

#include <algorithm>

#include "foundation/records/last_call_record.h"
#include "foundation/text/time_texts.h"
#include "platform/files/dos_file.h"
#include "platform/process/run_time_error.h"

namespace zpm {
namespace {

constexpr size_t kSystemNameLength = 30;
constexpr size_t kSecondLineLength = 40;
constexpr std::time_t kWriteEverySeconds = 2;

// Stops at the largest value instead of wrapping to a small one: 4294967290 plus 10 gives
// 4294967295. The test subtracts because the sum itself could overflow.
uint32_t AddHeld32(uint32_t counter, uint32_t amount) {
  return counter > UINT32_MAX - amount ? UINT32_MAX : counter + amount;
}

// A session counts twice, once by direction and once by outcome; its files and bytes are added
// whether it ended well or not.
void CountIn(ActivityCounters& today, const EndedSession& session) {
  uint16_t& calls = session.incoming ? today.inbound_mail_calls : today.outbound_mail_calls;
  calls = AddHeld(calls, 1);
  uint16_t& outcome = session.ok ? today.completed_sessions : today.failed_sessions;
  outcome = AddHeld(outcome, 1);
  const SessionTotals& t = session.totals;
  today.files_received = AddHeld(today.files_received, t.files_received);
  today.files_sent = AddHeld(today.files_sent, t.files_sent);
  today.bytes_received = AddHeld32(today.bytes_received, t.bytes_received);
  today.bytes_sent = AddHeld32(today.bytes_sent, t.bytes_sent);
}

// The remote as the screen's lines show it: binkd's SYS and LOC words, and the
// address for a system that gave no name.
void RecordCall(LastCallRecord& record, const EndedSession& session, uint32_t now) {
  const LastCallHalf& half =
      session.incoming ? last_call_field::kInbound : last_call_field::kOutbound;
  // session.remote must hold a value here and in SetAddress below; Write calls this only when it
  // does.
  std::string name = session.system.empty() ? AddressText(*session.remote) : session.system;
  record.Set(half.system_name, name.substr(0, kSystemNameLength));
  record.Set(half.second_line, session.location.substr(0, kSecondLineLength));
  record.SetAddress(half, *session.remote);
  record.Set(half.time, static_cast<int32_t>(now));
}

}  // namespace

void LastCalls::Count(const EndedSession& session) {
  if (mailer_directory_.empty() || session.line >= lines_.size()) return;
  waiting_[session.line].push_back(session);
  auto written = written_.find(session.line);
  // A line with no entry in written_ has not been written yet, so its first session goes out at
  // once.
  if (written == written_.end() || clock_.UnixNow() - written->second >= kWriteEverySeconds) {
    Write(session.line);
  }
}

void LastCalls::Flush() {
  while (!waiting_.empty()) Write(waiting_.begin()->first);
}

void LastCalls::Write(size_t line) {
  // The queue is taken out before any early return below, so Flush's loop ends even when a file
  // cannot be read.
  std::vector<EndedSession> sessions = std::move(waiting_[line]);
  waiting_.erase(line);
  // Set before the read, so a failed attempt also starts the 2 second wait.
  written_[line] = clock_.UnixNow();
  std::string file_name = mailer_directory_ + LastCallFileName(lines_[line].node);
  LastCallFile file;
  try {
    file = ReadLastCallFile(file_name, kFileOpenAttempts);
  } catch (const RunTimeError&) {
    return;  // unreadable: left as it is
  }
  if (file.result == LastCallOpen::kSkipped) return;  // held or damaged: left as it is
  LocalTime now = clock_.Now();
  LastCallRecord record = file.result == LastCallOpen::kRead ? file.record : LastCallRecord();
  // Must come before the counters are taken out, so that calls of an earlier day are not counted
  // on as today's.
  if (file.result == LastCallOpen::kRead) RollOverDay(record, DayOfStamp(file.stamp, now));
  ActivityCounters today = record.Counters(last_call_field::kTodayOffset);
  // Sessions go in the order they ended, so in each direction the last one with a remote stays in
  // the record. All get the time of this write.
  for (const EndedSession& session : sessions) {
    CountIn(today, session);
    if (session.remote) RecordCall(record, session, DateToSeconds(now));
  }
  record.SetCounters(last_call_field::kTodayOffset, today);
  WriteLastCallFile(file_name, record);
}

}  // namespace zpm
