#include "manager/netmail/stored_message.h"

#include <cstdio>

#include "foundation/text/time_texts.h"

namespace zpm {

std::string MessageHeader::Get(CharField f) const {
  std::string text = Chars(f.offset, f.size);
  // Without a zero byte find returns npos, and the whole field is the text.
  return text.substr(0, text.find('\0'));
}

void MessageHeader::Set(CharField f, std::string_view text) {
  SetChars(f.offset, f.size, text.substr(0, f.size - 1u));
}

std::string MessageDateText(const LocalTime& time) {
  char text[32];
  // The remainders hold each number to two digits: 2026 becomes 26.
  std::snprintf(text, sizeof text, "%02d %s %02d  %02d:%02d:%02d", time.day % 100,
                std::string(MonthAbbreviation(time.month)).c_str(), time.year % 100,
                time.hour % 100, time.minute % 100, time.second % 100);
  return text;
}

std::vector<uint8_t> MessageBytes(const MessageHeader& header, std::string_view text) {
  std::vector<uint8_t> bytes = header.raw();
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

}  // namespace zpm
