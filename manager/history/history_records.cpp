/*
 * Gives the viewers access to history files by entry number and turns raw records into displayable
 * values. Open works out the entry count from the file size once, Entry uses it to check an index
 * and reads one record at its offset, and SanitisedEntry replaces numbers out of range.
 */
#include "manager/history/history_records.h"

#include "foundation/text/number_texts.h"

namespace zpm {
namespace {

// Both bounds belong to the range: month 12 is kept and month 13 becomes 1.
int InRange(int value, int low, int high, int otherwise) {
  return value >= low && value <= high ? value : otherwise;
}

}  // namespace

HistoryEntry SanitisedEntry(const HistoryRecord& record) {
  namespace f = history_field;
  HistoryEntry entry;
  entry.year = InRange(record.Get(f::kYear), 1900, 9999, 1970);
  entry.month = InRange(record.Get(f::kMonth), 1, 12, 1);
  entry.day = InRange(record.Get(f::kDay), 1, 31, 1);
  entry.hour = InRange(record.Get(f::kHour), 0, 23, 0);
  entry.minute = InRange(record.Get(f::kMinute), 0, 59, 0);
  entry.second = InRange(record.Get(f::kSecond), 0, 59, 0);
  entry.address = {record.Get(f::kZone), record.Get(f::kNet), record.Get(f::kNode),
                   record.Get(f::kPoint)};
  entry.name = record.Get(f::kSystemName);  // the field's maximum cuts a longer length
  if (entry.name.empty()) entry.name = "-Unlisted-";
  entry.location = record.Get(f::kLocation);
  entry.task = record.Get(f::kTask);
  entry.session_seconds = record.Get(f::kSessionSeconds);
  entry.bytes_received = record.Get(f::kBytesReceived);
  entry.bytes_sent = record.Get(f::kBytesSent);
  entry.cost = record.Get(f::kCost);
  return entry;
}

std::string HistoryFileName(HistoryKind kind, int task) {
  std::string base = kind == HistoryKind::kInbound ? "INBOUND." : "OUTBOUND.";
  if (task <= 1) return base + "HIS";
  // Task 2 gives "INBOUND.002" and task 255 "INBOUND.255".
  return base + PadLeft(task, 3, '0');
}

std::optional<HistoryFile> HistoryFile::Open(std::string_view dos_name, HistoryKind kind,
                                             int attempts, int* error) {
  Share share = kind == HistoryKind::kInbound ? Share::kDenyWrite : Share::kDenyNone;
  HistoryFile history;
  int last_error = 0;
  // kKeepTrying spends the attempts on a missing file as well, instead of giving up at the first
  // open.
  history.file_ = OpenWithRetries(dos_name, Access::kRead, share, WhenNotFound::kKeepTrying,
                                  &last_error, attempts);
  if (!history.file_.is_open()) {
    if (error) *error = last_error;
    return std::nullopt;
  }
  int64_t size = history.file_.Size();
  // The division drops an incomplete record at the end: 1070 bytes hold 10 whole records and so 9
  // entries. A size of 0 or below counts as no records.
  int64_t records = size > 0 ? size / static_cast<int64_t>(kHistoryRecordSize) : 0;
  history.entries_ = records > 1 ? records - 1 : 0;
  if (error) *error = 0;
  return history;
}

std::optional<HistoryEntry> HistoryFile::Entry(int64_t index) {
  if (index < 0 || index >= entries_ || !file_.is_open()) return std::nullopt;
  HistoryRecord record;
  // The added 1 skips the mailer's own record, so entry 0 starts at byte 102.
  int64_t offset = (index + 1) * static_cast<int64_t>(kHistoryRecordSize);
  int64_t got = file_.ReadAt(offset, record.raw().data(), kHistoryRecordSize);
  // A short read, as when the file has shrunk since it was opened, must not pass as a partly
  // filled entry.
  if (got != static_cast<int64_t>(kHistoryRecordSize)) return std::nullopt;
  return SanitisedEntry(record);
}

}  // namespace zpm
