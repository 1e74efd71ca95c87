// The command line of LINEMARK: "-Key:value" words that describe one caller.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "foundation/records/users_online_record.h"

namespace zpm {

// Only the first ten words of the command line are examined.
constexpr size_t kLinemarkMaxArguments = 10;
// The highest line number the usage text offers; higher ones are refused.
constexpr int kLinemarkMaxLine = 250;

struct LinemarkRequest {
  std::string file_name = "USERON.BBS";
  std::string user_name;
  std::string handle;
  std::string location;
  std::string custom_status;
  int line = 0;  // 0 = not given or not a number
  uint16_t speed = 0;
  uint16_t calls = 0;
  uint8_t status = 0;
};

// Reads the arguments (without the program name) into a request, exactly as typed:
// no defaults are filled in and no underscores are converted yet.
LinemarkRequest ParseLinemarkArguments(std::span<const std::string> arguments);

// The record for a request: the handle defaults to the user name, a custom status
// text forces status 255, and underscores become spaces in the four texts.
UsersOnlineRecord BuildUsersOnlineRecord(const LinemarkRequest& request);

}  // namespace zpm
