// Deleting and renaming files named the DOS way.
#pragma once

#include <string_view>

namespace zpm {

// Deletes the file; true when it is gone afterwards (also when it never
// existed).
bool RemoveFile(std::string_view dos_name);

}  // namespace zpm
