// The mailer's last-call files: one 224-byte record per task in the mailer directory,
// holding the last inbound and the last outbound call and the activity counters of
// today and of the day before. The task manager only reads them; zpmbinkd (for
// binkd's sessions) and the demo simulator write them the way a mailer task does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/field_record.h"
#include "foundation/text/fido_address.h"
#include "platform/process/clock.h"

namespace zpm {

constexpr size_t kLastCallRecordSize = 224;
// Tasks 1..255: LASTCALL.ZP for the first, LASTCALL.002 .. LASTCALL.255 for the others.
constexpr int kLastCallMaxTask = 255;

// One half of the record: who called in last, or whom the task called last.
struct LastCallHalf {
  StringField system_name;
  StringField second_line;  // location or sysop, as the mailer chose
  uint16_t address_offset;  // zone, net, node, point: four words
  LongField time;           // seconds since 1970 in local time; 0 = never
};

namespace last_call_field {
inline constexpr LastCallHalf kInbound{{0, 30}, {31, 40}, 72, {80}};
inline constexpr LastCallHalf kOutbound{{84, 30}, {115, 40}, 156, {164}};
// The ten counters of a day; the block of yesterday has the same layout.
inline constexpr uint16_t kTodayOffset = 168;
inline constexpr uint16_t kYesterdayOffset = 196;
inline constexpr uint16_t kCountersSize = 28;
}  // namespace last_call_field

// A day's counters as the record holds them.
struct ActivityCounters {
  uint16_t inbound_mail_calls = 0;
  uint16_t outbound_mail_calls = 0;
  uint16_t human_callers = 0;
  uint16_t files_received = 0;
  uint16_t files_sent = 0;
  uint16_t completed_sessions = 0;
  uint16_t failed_sessions = 0;
  uint16_t file_requests = 0;
  uint32_t bytes_received = 0;
  uint32_t bytes_sent = 0;
  bool operator==(const ActivityCounters&) const = default;
};

class LastCallRecord : public FieldRecord {
 public:
  LastCallRecord() : FieldRecord(kLastCallRecordSize) {}
  explicit LastCallRecord(ByteRecord bytes) : FieldRecord(std::move(bytes)) {}
  using FieldRecord::Get;
  using FieldRecord::Set;

  FidoAddress Address(const LastCallHalf& half) const;
  void SetAddress(const LastCallHalf& half, const FidoAddress& address);
  // The call time read unsigned: the mailer's 32-bit seconds last until 2106.
  uint32_t Time(const LastCallHalf& half) const { return static_cast<uint32_t>(Get(half.time)); }
  // block: kTodayOffset or kYesterdayOffset.
  ActivityCounters Counters(uint16_t block) const;
  void SetCounters(uint16_t block, const ActivityCounters& counters);
};

// Which day a file's packed DOS stamp falls on, seen from now (the day before counts
// across month and year ends).
enum class StampDay { kToday, kYesterday, kOlder };
StampDay DayOfStamp(uint32_t stamp, const LocalTime& now);

// The first write of a day: today's counters become yesterday's (when the file is of
// yesterday; older ones are dropped) and today starts from nothing.
void RollOverDay(LastCallRecord& record, StampDay day);

// counter + amount, held at the 16 bits the record keeps.
uint16_t AddHeld(uint16_t counter, uint32_t amount);

// "LASTCALL.ZP" for task 1 (and 0), "LASTCALL.nnn" for the others.
std::string LastCallFileName(int task);

enum class LastCallOpen {
  kRead,     // the record was read
  kMissing,  // no such file
  kSkipped,  // it exists but could not be opened, or holds less than a record
};

struct LastCallFile {
  LastCallOpen result = LastCallOpen::kMissing;
  LastCallRecord record;
  uint32_t stamp = 0;  // the file's packed DOS date and time
};

// Opens dos_name for reading, denying others write access, up to attempts times in a
// row, and reads its record. A read error on the opened file throws RunTimeError.
LastCallFile ReadLastCallFile(std::string_view dos_name, int attempts);

// Replaces the file with the record, through a temporary file and a rename.
bool WriteLastCallFile(std::string_view dos_name, const LastCallRecord& record);

}  // namespace zpm
