// The mailer's mail histories: INBOUND.HIS and OUTBOUND.HIS (or one file per task,
// INBOUND.nnn and OUTBOUND.nnn) in the mailer directory. Each file is a sequence of
// 102-byte records; the first is the mailer's own and not an entry, the entries
// follow oldest first. The task manager only reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/field_record.h"
#include "foundation/text/fido_address.h"
#include "platform/files/dos_file.h"

namespace zpm {

constexpr size_t kHistoryRecordSize = 102;

namespace history_field {
inline constexpr WordField kYear{0};
inline constexpr WordField kMonth{2};
inline constexpr WordField kDay{4};
inline constexpr WordField kHour{6};
inline constexpr WordField kMinute{8};
inline constexpr WordField kSecond{10};
inline constexpr WordField kZone{12};
inline constexpr WordField kNet{14};
inline constexpr WordField kNode{16};
inline constexpr WordField kPoint{18};
inline constexpr StringField kSystemName{20, 30};
inline constexpr StringField kLocation{51, 37};
inline constexpr ByteField kTask{89};
inline constexpr WordField kSessionSeconds{90};
inline constexpr LongField kBytesReceived{92};
inline constexpr LongField kBytesSent{96};
inline constexpr WordField kCost{100};
}  // namespace history_field

class HistoryRecord : public FieldRecord {
 public:
  HistoryRecord() : FieldRecord(kHistoryRecordSize) {}
  explicit HistoryRecord(ByteRecord bytes) : FieldRecord(std::move(bytes)) {}
  using FieldRecord::Get;
  using FieldRecord::Set;
};

// A record as the viewers show it: every field brought into range, so that no
// hostile value reaches a text.
struct HistoryEntry {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  FidoAddress address;
  std::string name;  // "-Unlisted-" when the record has none
  std::string location;
  int task = 0;
  int session_seconds = 0;
  int32_t bytes_received = 0;
  int32_t bytes_sent = 0;
  int cost = 0;
};

// Years outside 1900..9999 become 1970, months outside 1..12 and days outside 1..31
// become 1, hours above 23 and minutes or seconds above 59 become 0.
HistoryEntry SanitisedEntry(const HistoryRecord& record);

enum class HistoryKind { kInbound, kOutbound };

// "INBOUND.HIS" for task 0 and 1, "INBOUND.nnn" for task n from 2 on; the same with
// "OUTBOUND".
std::string HistoryFileName(HistoryKind kind, int task);

// An open history file, read only. The inbound file is opened denying others write
// access; the outbound file denying nobody, as the mailer tasks keep writing it.
class HistoryFile {
 public:
  // Up to attempts opens in a row; the DOS error of the last one in *error on failure.
  static std::optional<HistoryFile> Open(std::string_view dos_name, HistoryKind kind, int attempts,
                                         int* error = nullptr);

  // The entries the file held when it was opened: its whole records but the first.
  int64_t entries() const { return entries_; }
  // Entry index (0 = the oldest); no value when it is out of range or cannot be read.
  std::optional<HistoryEntry> Entry(int64_t index);
  void Close() { file_.Close(); }

 private:
  DosFile file_;
  int64_t entries_ = 0;
};

}  // namespace zpm
