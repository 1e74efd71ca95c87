// The BBS's files as the task manager last read them, each with the stamp taken just
// before the read, so that the monitor's pass every 2 seconds reads a file again only
// when its stamp no longer proves the copy current.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/change_stamp.h"

namespace zpm {

struct FileCopy {
  std::optional<ChangeStamp> stamp;
  std::vector<uint8_t> bytes;
};

// By host path.
using FileCopies = std::map<std::string, FileCopy>;

}  // namespace zpm
