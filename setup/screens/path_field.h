// The path field of the setup program: a type 4 field that checks that the
// directory exists and offers to create it.
#pragma once

#include <string>
#include <string_view>

#include "foundation/ui/field_editor.h"
#include "foundation/ui/screen.h"

namespace zpm {

// Which screen calls, for the directory check and the frame drawn again after it.
namespace path_screen {
inline constexpr int kPathnames = 1;
inline constexpr int kFilenames = 2;  // the value is a full file name
inline constexpr int kNodelistManager = 3;
inline constexpr int kRemembered = 5;  // the caller's frame, titled "Pathnames"
inline constexpr int kNoCheck = 99;
}  // namespace path_screen

// Edits path until its directory exists (after the user agreed to create it) or Esc;
// Esc, and a field that timed out, give back the path as it was. The path is stored
// as typed, macros and all; the macros are expanded only for the check. help_text is
// the caller's help line, shown again after the question. type kPathAsTyped keeps the
// case typed, also for the directories it creates.
UiKey EditPath(Screen& screen, int column, int row, int width, int screen_kind,
               std::string_view help_text, std::string& path, const Rect& remembered_frame = {},
               FieldType type = FieldType::kPath);

}  // namespace zpm
