// The run-time error: an I/O failure on a file that opened, a failed seek or write.
//
// It carries the DOS error code and the place of the failing operation, which the
// report shows in segment:offset form. Only a program's top level catches it.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace zpm {

class RunTimeError : public std::exception {
 public:
  // The place defaults to the caller's; the builtins serve where std::source_location
  // is missing (clang 14 with libstdc++ 12).
  explicit RunTimeError(int code, const char* file = __builtin_FILE(),
                        unsigned line = __builtin_LINE());

  int code() const { return code_; }
  // The place as "SSSS:OOOO": a hash of the source file and the line number.
  const std::string& address() const { return address_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int code_;
  std::string address_;
  std::string message_;
};

}  // namespace zpm
