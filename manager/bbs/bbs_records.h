// The BBS files the task manager reads besides USERON.BBS: Concord's NODES.DAT, the
// PCBoard USERNET and PCBSTATS files, and the last-caller files of RemoteAccess
// (LASTCALL.BBS) and Concord (LASTCALL.DAT). Field tables over the raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/records/field_record.h"

namespace zpm {

// The "BBS software" values.
namespace bbs_software {
inline constexpr uint8_t kRemoteAccess = 0;
inline constexpr uint8_t kConcord = 1;
inline constexpr uint8_t kProBoard = 2;
inline constexpr uint8_t kPcBoard = 3;
inline constexpr uint8_t kDisabled = 255;
}  // namespace bbs_software

inline constexpr std::string_view kUsersOnlineFileName = "USERON.BBS";
inline constexpr std::string_view kConcordNodesFileName = "NODES.DAT";

// NODES.DAT: one record per line, line k at (k - 1) x 194.
constexpr size_t kConcordNodeRecordSize = 194;
namespace concord_field {
inline constexpr StringField kUserName{0, 35};
inline constexpr StringField kHandle{36, 35};
inline constexpr StringField kLocation{72, 25};  // up to 25 characters are used
inline constexpr WordField kSpeed{98};           // bps / 100
inline constexpr ByteFlagField kDoNotDisturb{130, 1};
inline constexpr ByteField kStatus{131};
inline constexpr StringField kStatusText{132, 10};  // up to 10 characters are used
}  // namespace concord_field

// USERNET: a 6-byte header, two bitmaps of ceil(slots / 8) bytes, then one record per
// line.
constexpr size_t kUsernetHeaderSize = 6;
constexpr size_t kUsernetRecordSize = 189;
constexpr uint16_t kUsernetVersion = 150;
namespace usernet_field {
inline constexpr WordField kVersion{0};
inline constexpr WordField kSlots{2};
// In a line's record:
inline constexpr ByteField kStatus{0};  // a character; NUL or blank: no caller
inline constexpr uint16_t kNameOffset = 4;
inline constexpr size_t kNameLength = 26;
inline constexpr uint16_t kLocationOffset = 30;
inline constexpr size_t kLocationLength = 25;
}  // namespace usernet_field

// Where line's record starts in a USERNET file with that many node slots.
constexpr size_t UsernetRecordOffset(uint16_t slots, int line) {
  return kUsernetHeaderSize + 2 * ((slots + 7u) / 8u) +
         static_cast<size_t>(line - 1) * kUsernetRecordSize;
}

// The last-caller files: one record per call, oldest first; the last record holds
// the last caller.
inline constexpr std::string_view kRaLastCallFileName = "LASTCALL.BBS";
constexpr size_t kRaLastCallRecordSize = 118;
namespace ra_lastcall_field {
inline constexpr ByteField kLine{0};
inline constexpr StringField kUserName{1, 35};
inline constexpr StringField kLocation{73, 25};
inline constexpr LongField kCalls{101};
inline constexpr StringField kLogin{105, 5};  // "HH:MM"
inline constexpr StringField kLogout{111, 5};
}  // namespace ra_lastcall_field
inline constexpr StringField kRaLastCallName = ra_lastcall_field::kUserName;

inline constexpr std::string_view kConcordLastCallFileName = "LASTCALL.DAT";
constexpr size_t kConcordLastCallRecordSize = 140;
namespace concord_lastcall_field {
inline constexpr StringField kUserName{4, 35};
inline constexpr StringField kLocation{76, 28};
inline constexpr ByteField kLine{105};
inline constexpr LongField kLogin{106};  // seconds since 1970, local time
inline constexpr LongField kLogout{110};
}  // namespace concord_lastcall_field
inline constexpr StringField kConcordLastCallName = concord_lastcall_field::kUserName;
// PCBSTATS: the name stands in the first 54 of its first 77 bytes.
constexpr size_t kPcbStatsSize = 77;
constexpr size_t kPcbStatsNameLength = 54;

}  // namespace zpm
