// A FidoNet stored message (n.MSG): the 190-byte header of fixed fields, then the
// message text. The header's names, subject and date are zero-terminated character
// arrays, not length-prefixed strings; all numbers are 16-bit little-endian words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/field_record.h"
#include "platform/process/clock.h"

namespace zpm {

inline constexpr size_t kMessageHeaderSize = 190;

// A zero-terminated character array of size bytes.
struct CharField {
  uint16_t offset;
  uint8_t size;
};

namespace msg_field {
inline constexpr CharField kFromUserName{0, 36};
inline constexpr CharField kToUserName{36, 36};
inline constexpr CharField kSubject{72, 72};
inline constexpr CharField kDateTime{144, 20};
inline constexpr WordField kTimesRead{164};
inline constexpr WordField kDestNode{166};
inline constexpr WordField kOrigNode{168};
inline constexpr WordField kCost{170};
inline constexpr WordField kOrigNet{172};
inline constexpr WordField kDestNet{174};
inline constexpr WordField kDestZone{176};
inline constexpr WordField kOrigZone{178};
inline constexpr WordField kDestPoint{180};
inline constexpr WordField kOrigPoint{182};
inline constexpr WordField kReplyTo{184};
inline constexpr WordField kAttribute{186};
inline constexpr WordField kNextReply{188};
}  // namespace msg_field

namespace msg_attribute {
inline constexpr uint16_t kPrivate = 0x0001;
inline constexpr uint16_t kCrash = 0x0002;
inline constexpr uint16_t kReceived = 0x0004;
inline constexpr uint16_t kSent = 0x0008;
inline constexpr uint16_t kKillSent = 0x0080;
inline constexpr uint16_t kLocal = 0x0100;
inline constexpr uint16_t kFileRequest = 0x0800;
}  // namespace msg_attribute

class MessageHeader : public FieldRecord {
 public:
  MessageHeader() : FieldRecord(kMessageHeaderSize) {}
  explicit MessageHeader(ByteRecord bytes) : FieldRecord(std::move(bytes)) {}
  using FieldRecord::Get;
  using FieldRecord::Set;

  // The characters up to the first zero byte, at most the field's size.
  std::string Get(CharField f) const;
  // At most size - 1 characters, so that a zero byte always ends the text; the rest
  // of the field is zero-filled.
  void Set(CharField f, std::string_view text);
};

// The header's date: "22 Dec 26  12:00:00" (day, month, two-digit year, two blanks,
// 24-hour time), 19 characters.
std::string MessageDateText(const LocalTime& time);

// The file contents of a message: the header, then the text as it stands.
std::vector<uint8_t> MessageBytes(const MessageHeader& header, std::string_view text);

}  // namespace zpm
