// Copies an open file into a new file of ours, synced before it counts as written:
// what zpmnlc compiles or unpacks is its own copy, which nobody else changes.
#pragma once

#include <string_view>

#include "platform/files/dos_file.h"

namespace zpm {

// Copies from the start of in to the file to (created or truncated) in 1 MB blocks;
// false with to removed when a block cannot be read or written.
bool CopyIntoNewFile(DosFile& in, std::string_view to);

}  // namespace zpm
