// Taking a caller off a line in USERON.BBS when the simulated caller logs out: the
// first record of the line keeps its place and every byte but the user name, the
// handle and the location, which become empty. The file is changed in place under
// an exclusive lock, as LINEMARK changes it.
#pragma once

#include <string_view>

namespace zpm::demo {

// False when the file cannot be opened (20 attempts) or has no record of the line.
bool ClearUsersOnlineLine(std::string_view dos_name, int line);

}  // namespace zpm::demo
