// The colour picker of the Colors screen: a grid of every foreground on every
// background, with the blink bit on F2.
#pragma once

#include <cstdint>

#include "setup/session/setup_session.h"

namespace zpm {

// Enter gives the attribute under the markers; Esc (or the GoBackTimer) gives
// attribute unchanged.
uint8_t PickColour(SetupSession& session, uint8_t attribute);

}  // namespace zpm
