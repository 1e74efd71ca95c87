// The list of connection speeds behind Max BPS on the Site information screen.
#pragma once

#include <cstdint>
#include <optional>

#include "setup/session/setup_session.h"

namespace zpm {

// The speed picked with Enter; no value after Esc (or the GoBackTimer).
std::optional<int32_t> PickSpeed(SetupSession& session, int32_t current);

}  // namespace zpm
