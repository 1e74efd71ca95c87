/*
 * Converts EVENT.MGR between fixed-size records on disk and a vector of them, and finds records by
 * tag. The calls that take a file name report failure by their return value, while those on an
 * open file throw a run-time error.
 */
#include "foundation/records/event_record.h"

#include "platform/process/run_time_error.h"

namespace zpm {

namespace {
// Enough for any schedule a sysop keeps; a larger file is read up to here.
constexpr size_t kMaxEventFileSize = 1024 * kEventRecordSize;
// Turbo Pascal's codes for a failed read and a failed write.
constexpr int kReadFault = 100;
constexpr int kWriteFault = 101;

std::vector<EventRecord> SplitRecords(std::span<const uint8_t> bytes) {
  std::vector<EventRecord> events;
  // The bound tests the end of a record: 200 bytes give two records, and the last 34 bytes are
  // dropped.
  for (size_t at = 0; at + kEventRecordSize <= bytes.size(); at += kEventRecordSize) {
    events.emplace_back(ByteRecord(kEventRecordSize, bytes.subspan(at, kEventRecordSize)));
  }
  return events;
}
}  // namespace

bool IsKnownEventTag(char tag) { return tag == '@' || tag == 'E' || tag == 'S' || tag == 'X'; }

std::optional<std::vector<EventRecord>> ReadEventFile(const std::string& file_name) {
  std::optional<std::vector<uint8_t>> bytes =
      ReadFileBytes(file_name, kMaxEventFileSize, Share::kDenyNone);
  if (!bytes) return std::nullopt;
  return SplitRecords(*bytes);
}

std::vector<EventRecord> ReadEventRecords(DosFile& file) {
  std::vector<uint8_t> bytes(kMaxEventFileSize);
  int64_t read = file.ReadAt(0, bytes.data(), bytes.size());
  // This must come before the resize, where a negative count would turn into a huge size.
  if (read < 0) throw RunTimeError(kReadFault);
  bytes.resize(static_cast<size_t>(read));
  return SplitRecords(bytes);
}

bool WriteEventFile(const std::string& file_name, const std::vector<EventRecord>& events,
                    int* error) {
  std::vector<uint8_t> data;
  data.reserve(events.size() * kEventRecordSize);
  // Each event is copied, so clearing the position byte for the file leaves the caller's records
  // as they were.
  for (EventRecord event : events) {
    event.Set(event_field::kPosition, 0);
    data.insert(data.end(), event.raw().begin(), event.raw().end());
  }
  return ReplaceFileAtomically(file_name, data, error);
}

void WriteEventRecord(DosFile& file, size_t position, const EventRecord& record) {
  const std::vector<uint8_t>& raw = record.raw();
  int64_t offset = static_cast<int64_t>(position * kEventRecordSize);
  size_t count = event_field::kPosition.offset;  // everything before the position byte
  // Position 3 writes 82 bytes at offset 249. A write that stores fewer bytes counts as failed
  // too.
  if (file.WriteAt(offset, raw.data(), count) != static_cast<int64_t>(count)) {
    throw RunTimeError(kWriteFault);
  }
}

std::optional<size_t> FindDefaultEvent(const std::vector<EventRecord>& events) {
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].tag() == '@') return i;
  }
  return std::nullopt;
}

}  // namespace zpm
