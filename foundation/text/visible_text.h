// Texts that come from other systems (file and member names, user names, subjects)
// made safe to show on a terminal or to write into a log: a control character there
// could retitle or clear the terminal, or forge lines of a log.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// The text with every control character shown as a visible escape ("\x1B"): the
// bytes 00h..1Fh and 7Fh, and a C1 control in UTF-8 (C2h followed by 80h..9Fh),
// which terminals obey as well. Other bytes, CP437 letters above 7Fh included, stay.
std::string VisibleText(std::string_view text);

}  // namespace zpm
