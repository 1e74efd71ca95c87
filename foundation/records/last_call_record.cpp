/*
 * Reads and writes the LASTCALL files, gives access to a record's addresses and day counters, and
 * moves the counters on when the day has changed. DayOfStamp places a DOS stamp relative to the
 * current date, and RollOverDay uses that answer to shift today's block to yesterday's.
 * ReadLastCallFile returns the record with the file's stamp but does neither step, so the caller
 * has to.
 */
#include "foundation/records/last_call_record.h"

#include <algorithm>

#include "foundation/text/number_texts.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_time.h"
#include "platform/process/run_time_error.h"

namespace zpm {
namespace {

constexpr int kInputError = 100;

// Offsets of the counters inside a day's block.
constexpr uint16_t kInboundMailCalls = 0;
constexpr uint16_t kOutboundMailCalls = 2;
constexpr uint16_t kHumanCallers = 4;
constexpr uint16_t kFilesReceived = 6;
constexpr uint16_t kFilesSent = 8;
constexpr uint16_t kCompletedSessions = 10;
constexpr uint16_t kFailedSessions = 12;
constexpr uint16_t kFileRequests = 14;
constexpr uint16_t kBytesReceived = 20;  // 16..19 are the mailer's own
constexpr uint16_t kBytesSent = 24;

struct Date {
  int year, month, day;
  bool operator==(const Date&) const = default;
};

Date DateOf(const LocalTime& t) { return {t.year, t.month, t.day}; }

// Going through Unix time also carries over the ends of months and years: 1 January gives 31
// December of the year before.
Date DayBefore(const LocalTime& today) {
  LocalTime noon = today;  // noon: a day back from it is yesterday whatever the clock change
  noon.hour = 12;
  noon.minute = noon.second = noon.millisecond = 0;
  return DateOf(FromUnixTime(ToUnixTime(noon) - 24 * 60 * 60));
}

}  // namespace

// Compares calendar dates, not elapsed hours: a stamp of 23:58 is yesterday's five minutes later.
// A stamp dated in the future matches neither day and counts as older.
StampDay DayOfStamp(uint32_t stamp, const LocalTime& now) {
  Date dated = DateOf(UnpackDosTime(stamp));
  if (dated == DateOf(now)) return StampDay::kToday;
  if (dated == DayBefore(now)) return StampDay::kYesterday;
  return StampDay::kOlder;
}

// After a gap of more than one day nothing was counted yesterday, so that block is zeroed instead
// of taking older numbers. Call it once for each change of day: a second call with kYesterday
// would copy the emptied block over yesterday's counts.
void RollOverDay(LastCallRecord& record, StampDay day) {
  if (day == StampDay::kToday) return;
  ActivityCounters today = record.Counters(last_call_field::kTodayOffset);
  record.SetCounters(last_call_field::kYesterdayOffset,
                     day == StampDay::kYesterday ? today : ActivityCounters{});
  record.SetCounters(last_call_field::kTodayOffset, ActivityCounters{});
}

uint16_t AddHeld(uint16_t counter, uint32_t amount) {
  // The sum is made in 32 bits, so 65530 + 10 is held at 65535 instead of wrapping to 4.
  return static_cast<uint16_t>(std::min<uint32_t>(counter + amount, 0xFFFF));
}

FidoAddress LastCallRecord::Address(const LastCallHalf& half) const {
  uint16_t at = half.address_offset;
  return {U16(at), U16(at + 2), U16(at + 4), U16(at + 6)};
}

void LastCallRecord::SetAddress(const LastCallHalf& half, const FidoAddress& address) {
  uint16_t at = half.address_offset;
  SetU16(at, address.zone);
  SetU16(at + 2, address.net);
  SetU16(at + 4, address.node);
  SetU16(at + 6, address.point);
}

ActivityCounters LastCallRecord::Counters(uint16_t block) const {
  ActivityCounters c;
  c.inbound_mail_calls = U16(block + kInboundMailCalls);
  c.outbound_mail_calls = U16(block + kOutboundMailCalls);
  c.human_callers = U16(block + kHumanCallers);
  c.files_received = U16(block + kFilesReceived);
  c.files_sent = U16(block + kFilesSent);
  c.completed_sessions = U16(block + kCompletedSessions);
  c.failed_sessions = U16(block + kFailedSessions);
  c.file_requests = U16(block + kFileRequests);
  c.bytes_received = U32(block + kBytesReceived);
  c.bytes_sent = U32(block + kBytesSent);
  return c;
}

// Bytes 16 to 19 of the block are not touched, so a roll-over moves the counters and leaves those
// bytes where they are.
void LastCallRecord::SetCounters(uint16_t block, const ActivityCounters& c) {
  SetU16(block + kInboundMailCalls, c.inbound_mail_calls);
  SetU16(block + kOutboundMailCalls, c.outbound_mail_calls);
  SetU16(block + kHumanCallers, c.human_callers);
  SetU16(block + kFilesReceived, c.files_received);
  SetU16(block + kFilesSent, c.files_sent);
  SetU16(block + kCompletedSessions, c.completed_sessions);
  SetU16(block + kFailedSessions, c.failed_sessions);
  SetU16(block + kFileRequests, c.file_requests);
  SetU32(block + kBytesReceived, c.bytes_received);
  SetU32(block + kBytesSent, c.bytes_sent);
}

std::string LastCallFileName(int task) {
  // Task 1 and anything below it share this name; task 2 gets LASTCALL.002.
  if (task <= 1) return "LASTCALL.ZP";
  return "LASTCALL." + PadLeft(task, 3, '0');
}

LastCallFile ReadLastCallFile(std::string_view dos_name, int attempts) {
  LastCallFile result;
  int error = 0;
  DosFile file = OpenWithRetries(dos_name, Access::kRead, Share::kDenyWrite, WhenNotFound::kStop,
                                 &error, attempts);
  if (error == dos_error::kFileNotFound || error == dos_error::kPathNotFound) return result;
  // From here on an early return means skipped: the file is there but could not be opened, or is
  // shorter than one record. Only a missing file or path keeps the default result.
  result.result = LastCallOpen::kSkipped;
  if (!file.is_open()) return result;
  ByteRecord bytes(kLastCallRecordSize);
  int64_t got = file.Read(bytes.raw().data(), kLastCallRecordSize);
  if (got < 0) throw RunTimeError(kInputError);
  if (static_cast<size_t>(got) < kLastCallRecordSize) return result;
  std::time_t modified = file.ModifiedTime();
  if (modified == -1) throw RunTimeError(kInputError);
  result.record = LastCallRecord(std::move(bytes));
  result.stamp = DosStampOfUnix(modified);
  result.result = LastCallOpen::kRead;
  return result;
}

// The stamp is not stored in the record but comes from the file's modification time, which writing
// renews. Roll the day over first, or the old counts will pass for today's at the next read.
bool WriteLastCallFile(std::string_view dos_name, const LastCallRecord& record) {
  return ReplaceFileAtomically(dos_name, record.raw());
}

}  // namespace zpm
