// F3/Alt-E on every setup screen: a file in the configured Editor, or in the
// host's editor when the configured one cannot be found.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// The Editor's argument text: switches with the first "%FILE%" (any case)
// replaced by the file name (in double quotes when it holds a blank); without
// "%FILE%" the file is not passed.
std::string EditorArguments(std::string_view switches, std::string_view file_name);

// The host's editor: $VISUAL, else $EDITOR, else vi.
std::string HostEditor();

}  // namespace zpm
