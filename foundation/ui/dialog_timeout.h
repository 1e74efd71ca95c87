// How long a dialog, menu or information window waits for a key before it closes by
// itself, so that an unattended screen never holds up the mail.
#pragma once

namespace zpm {

inline constexpr int kDialogTimeoutMs = 30 * 1000;

}  // namespace zpm
