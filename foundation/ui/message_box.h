// A framed message that stays until a key is pressed or its time-out runs out.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/ui/screen.h"

namespace zpm {

inline constexpr uint8_t kMessageAttribute = 0x70;

// Opens a window on frame, writes text at (column, frame.top + 2), blanks the help
// line and then shows help on it, waits for a key (or timeout_ms on the clock) and
// closes the window, putting the caller's help line back. The key, or no value after a
// time-out.
std::optional<UiKey> ShowMessageBox(Screen& screen, const Rect& frame, int column,
                                    std::string_view text, std::string_view help,
                                    std::optional<int> timeout_ms = std::nullopt,
                                    uint8_t attribute = kMessageAttribute);

}  // namespace zpm
