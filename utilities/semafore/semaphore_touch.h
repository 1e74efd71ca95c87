// Creating a semaphore file, or touching the one that is already there.
#pragma once

#include <string>
#include <string_view>

#include "platform/process/clock.h"

namespace zpm {

enum class TouchResult { kCreated, kTouched, kFailed };

struct TouchOutcome {
  TouchResult result = TouchResult::kFailed;
  std::string message;  // for kFailed: what to tell the user
};

// Sets the modification time of the first ordinary file matching spec (DOS wildcards
// in the name; hidden, system and directory entries never count) to the clock's
// present time, contents unchanged. Without a match the file is created empty under
// the file specification's name, unless that name holds wildcards or names an entry that is not an
// ordinary file: those are never created or changed.
TouchOutcome CreateOrTouch(std::string_view spec, const Clock& clock);

}  // namespace zpm
