// EVENT.MGR: the weekly schedule, a plain sequence of 83-byte event records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/records/field_record.h"
#include "platform/files/dos_file.h"

namespace zpm {

constexpr size_t kEventRecordSize = 83;

namespace event_field {
constexpr ByteField kDeletionMark{0};
constexpr ByteField kTag{1};   // '@' default, 'E' execute, 'S' script, 'X' external
constexpr ByteField kDays{2};  // bit 0 Monday .. bit 6 Sunday, bit 7 every day
constexpr ByteField kStartHour{3};
constexpr ByteField kStartMinute{4};
constexpr ByteField kLengthHours{5};
constexpr ByteField kLengthMinutes{6};
constexpr ByteField kErrorlevel{7};
constexpr FlagField kInactive{8, 0};
constexpr LongField kLastStarted{12};  // DOS packed date (high word) and time (low word)
constexpr WordField kDelay{16};        // '@' only: seconds between repeated runs
constexpr StringField kFilename{20, 61};
constexpr ByteField kPosition{82};  // in memory only: the record's index in the file
}  // namespace event_field

class EventRecord : public FieldRecord {
 public:
  EventRecord() : FieldRecord(kEventRecordSize) {}
  explicit EventRecord(ByteRecord bytes) : FieldRecord(std::move(bytes)) {}
  char tag() const { return static_cast<char>(Get(event_field::kTag)); }
};

// True for the tags the scheduler knows: '@', 'E', 'S' and 'X'.
bool IsKnownEventTag(char tag);

// The records of an EVENT.MGR; no value when the file cannot be opened. A short last
// record is dropped.
std::optional<std::vector<EventRecord>> ReadEventFile(const std::string& file_name);

// The records of an open EVENT.MGR, read from its start (a short last record is
// dropped). A failing read is a run-time error.
std::vector<EventRecord> ReadEventRecords(DosFile& file);
// Writes the record over the one at its position, leaving the rest of the file as
// it is. The in-memory position byte is not written: the file keeps what it holds
// there. A failing write is a run-time error.
void WriteEventRecord(DosFile& file, size_t position, const EventRecord& record);

// Replaces the whole file atomically with events (position bytes written as zero).
bool WriteEventFile(const std::string& file_name, const std::vector<EventRecord>& events,
                    int* error = nullptr);

// The index of the first '@' record, if there is one.
std::optional<size_t> FindDefaultEvent(const std::vector<EventRecord>& events);

}  // namespace zpm
