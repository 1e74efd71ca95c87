#include "manager/event_record.h"

#include "platform/dos_file.h"

namespace zpm {

namespace {
// Enough for any schedule a sysop keeps; a larger file is read up to here.
constexpr size_t kMaxEventFileSize = 1024 * kEventRecordSize;
}  // namespace

std::optional<std::vector<EventRecord>> ReadEventFile(const std::string& file_name) {
  std::optional<std::vector<uint8_t>> bytes =
      ReadFileBytes(file_name, kMaxEventFileSize, Share::kDenyNone);
  if (!bytes) return std::nullopt;
  std::vector<EventRecord> events;
  ByteRecord all(bytes->size(), *bytes);
  for (size_t at = 0; at + kEventRecordSize <= all.size(); at += kEventRecordSize) {
    events.emplace_back(all.Slice(at, kEventRecordSize));
  }
  return events;
}

std::optional<size_t> FindDefaultEvent(const std::vector<EventRecord>& events) {
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].tag() == '@') return i;
  }
  return std::nullopt;
}

}  // namespace zpm
