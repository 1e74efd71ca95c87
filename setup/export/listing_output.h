// Where a listing goes: a text file, or the host's printer for the DOS device
// names.
#pragma once

#include <string>
#include <string_view>

#include "foundation/launch/launcher.h"

namespace zpm {

// PRN, LPT1, LPT2 and LPT3 (any case, with or without a trailing colon).
bool IsPrinterDevice(std::string_view name);

// Writes text (code page 437) as UTF-8 to the file name (replacing it whole), or prints
// it for a printer device through the host's print command (lp, else lpr, found along
// PATH). Empty on success, else the message to show.
std::string DeliverListing(Launcher& launcher, std::string_view name, std::string_view text);

}  // namespace zpm
