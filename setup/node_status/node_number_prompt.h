// The question which node's status record to edit.
#pragma once

#include <cstdint>
#include <optional>

#include "setup/session/setup_session.h"

namespace zpm {

// 0..255 (0 the default record), 1 proposed; no value after Esc.
std::optional<uint8_t> AskNodeNumber(SetupSession& session);

}  // namespace zpm
