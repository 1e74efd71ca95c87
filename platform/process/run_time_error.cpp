#include "platform/process/run_time_error.h"

#include <cstdio>
#include <string_view>

namespace zpm {

RunTimeError::RunTimeError(int code, const char* file, unsigned line) : code_(code) {
  // The file name gives a stable "segment", the line the "offset".
  uint16_t segment = 0;
  for (char c : std::string_view(file)) {
    segment = static_cast<uint16_t>(segment * 31 + static_cast<unsigned char>(c));
  }
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", segment, line & 0xFFFF);
  address_ = text;
  message_ = "Run-time error " + std::to_string(code) + " at " + address_;
}

}  // namespace zpm
