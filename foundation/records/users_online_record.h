// USERON.BBS: the BBS users-online file, a plain sequence of 214-byte records, one per
// caller. LINEMARK writes an entry for a line; the task manager reads and clears them.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/records/field_record.h"

namespace zpm {

constexpr size_t kUsersOnlineRecordSize = 214;

// Status code meaning "show the record's status text".
constexpr uint8_t kCustomStatusCode = 255;

namespace useron_field {
inline constexpr StringField kUserName{0, 35};
inline constexpr StringField kHandle{36, 35};
inline constexpr ByteField kLine{72};   // BBS node number
inline constexpr WordField kSpeed{73};  // bps, 0 = local
inline constexpr StringField kLocation{75, 25};
inline constexpr ByteField kStatus{101};
inline constexpr ByteField kAttribute{102};
inline constexpr ByteFlagField kHidden{102, 0};
inline constexpr ByteFlagField kDoNotDisturb{102, 3};
inline constexpr StringField kStatusText{103, 10};
inline constexpr uint16_t kReservedOffset = 114;  // 98 bytes nobody interprets
inline constexpr uint16_t kReservedSize = 98;
inline constexpr WordField kCalls{212};
}  // namespace useron_field

class UsersOnlineRecord : public FieldRecord {
 public:
  UsersOnlineRecord() : FieldRecord(kUsersOnlineRecordSize) {}
  // The record read from raw file bytes; a short read leaves the rest zero.
  explicit UsersOnlineRecord(std::span<const uint8_t> raw)
      : FieldRecord(ByteRecord(kUsersOnlineRecordSize, raw)) {}
};

}  // namespace zpm
