/*
 * Runs a path field as a loop of editing and checking, so that a finished entry is accepted only
 * when its directory passes. The check works on an expanded copy of the text and, when the
 * directory is missing, asks whether to create it. The answer decides whether the loop accepts the
 * entry, edits it again or gives it up. The question disturbs the calling screen, so the check
 * also puts the caller's frame and help line back.
 */
#include "setup/screens/path_field.h"

#include <filesystem>

#include "foundation/text/macros.h"
#include "foundation/ui/field_editor.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"

namespace zpm {

namespace {

constexpr uint8_t kQuestionAttribute = 0x70;

// kPass accepts the key that ended the edit, kRetry reopens the field with the rejected text, and
// kCancel restores the old path and reports Esc.
enum class Check { kPass, kRetry, kCancel };

bool IsDirectory(const std::string& dos_name) {
  std::error_code error;
  // With an error_code a failing query yields false instead of throwing, so a drive that cannot be
  // read counts as having no such directory.
  return std::filesystem::is_directory(HostPath(dos_name), error);
}

// A directory named with its last separator; a root ("\", "C:\") keeps it.
bool DirectoryExists(const std::string& directory) {
  // Nothing to check counts as present; a file name typed without any directory ends up here.
  if (directory.empty()) return true;
  std::string name = directory;
  if (IsSeparator(name.back())) {
    std::string stripped = name.substr(0, name.size() - 1);
    // "C:\UTIL\" is tested as "C:\UTIL", but "C:\" would shrink to "C:", which in DOS means the
    // current directory of that drive, so it stays whole.
    bool root = stripped.empty() || (stripped.size() == 2 && stripped[1] == ':');
    if (!root) name = stripped;
  }
  return IsDirectory(name);
}

// Makes every level of directory in turn; only the last one decides.
bool CreateLevels(const std::string& directory) {
  // "C:\A\B\" gives the levels "C:", "C:\A" and "C:\A\B". A failure at "C:" is overwritten by the
  // later results. The text must end in a separator, or its last level is not tried.
  bool made = false;
  for (size_t i = 0; i < directory.size(); ++i) {
    if (!IsSeparator(directory[i])) continue;
    std::string level = directory.substr(0, i);
    // A level that is already there counts as made, even when MakeDirectory reports failure for
    // it.
    made = MakeDirectory(HostPath(level)) || (!level.empty() && IsDirectory(level));
  }
  return made;
}

// The slot decides the title as well as the colour: kStandardWindow draws both frame and title,
// another slot the frame alone. Kinds not in the switch draw nothing.
void DrawCallerFrame(Screen& screen, int kind, const Rect& remembered, int attribute_slot) {
  const uint8_t attribute = screen.palette()[attribute_slot];
  const bool titled = attribute_slot == slot::kStandardWindow;
  auto draw = [&](const Rect& frame, std::string_view title) {
    DrawFrame(screen, frame, attribute, FrameStyle::kSingle);
    if (titled) DrawTitle(screen, frame, title);
  };
  switch (kind) {
    case path_screen::kPathnames: draw(Rect{3, 6, 78, 21}, "Pathnames"); break;
    case path_screen::kFilenames: draw(Rect{8, 11, 72, 16}, "Filenames"); break;
    case path_screen::kNodelistManager: draw(Rect{2, 5, 78, 22}, "Nodelist manager"); break;
    case path_screen::kRemembered: draw(remembered, "Pathnames"); break;
    default: break;
  }
}

// Returns only Y, N (either case) or Esc, so the caller needs no other branch. The dimmed frame
// and the changed help line are left as they are; CheckDirectory restores both.
UiKey AskCreate(Screen& screen, int kind, const Rect& remembered) {
  if (kind == path_screen::kPathnames || kind == path_screen::kRemembered) {
    DrawCallerFrame(screen, kind, remembered, slot::kInactiveFrame);
  }
  OpenWindow(screen, Rect{28, 9, 54, 13}, kQuestionAttribute);
  WriteAt(screen, 30, 11, kQuestionAttribute, "Create directory? (Y/N)");
  HelpLine(screen, "Directory does not exist. Press ~Y~ to create or ~N~ to abort");
  UiKey key;
  do {
    key = ReadUiKey(screen);
  } while (key != 'Y' && key != 'y' && key != 'N' && key != 'n' && key != ui_key::kEsc);
  CloseWindow(screen);
  return key;
}

Check CheckDirectory(Screen& screen, int column, int row, int width, int kind,
                     std::string_view help_text, const std::string& path, const Rect& remembered,
                     FieldType type) {
  if (path.empty() || kind == path_screen::kNoCheck) return Check::kPass;
  // Expansion comes before upper-casing, so text that came from the environment is upper-cased
  // too.
  std::string working = ExpandEnvironment(path);
  if (type != FieldType::kPathAsTyped) working = UpperAscii(working);
  if (kind == path_screen::kFilenames) {
    // The file name after the last separator is set aside; its directory is checked.
    size_t last = working.find_last_of("\\/");
    // "D:\LOGS\ZP.LOG" leaves "D:\LOGS\", while a bare "ZP.LOG" leaves an empty text, which
    // DirectoryExists accepts.
    working = last == std::string::npos ? std::string() : working.substr(0, last + 1);
  } else if (!working.empty() && !IsSeparator(working.back())) {
    // CreateLevels makes a directory only where it meets a separator, so the last one needs a
    // separator behind it.
    working += '\\';
  }

  Check result = Check::kPass;
  if (!DirectoryExists(working)) {
    // While the question is open the field shows the expanded path, cut or filled to exactly width
    // cells: "D:\NEW\" in a field of 60 gets 53 fill characters.
    std::string shown = working.substr(0, static_cast<size_t>(width));
    shown.resize(static_cast<size_t>(width), '\xB0');
    WriteAt(screen, column, row, screen.palette()[slot::kFieldEdit], shown);
    UiKey answer = AskCreate(screen, kind, remembered);
    if (answer == 'Y' || answer == 'y') {
      if (!CreateLevels(working)) {
        ShowMessageBox(screen, Rect{26, 9, 55, 13}, 28, "Unable to create directory",
                       "Press any key to continue");
        result = Check::kRetry;
      }
    } else {
      // N returns to the field to correct the text, as a failed creation does; Esc gives up the
      // whole edit.
      result = answer == ui_key::kEsc ? Check::kCancel : Check::kRetry;
    }
    HelpLine(screen, help_text);
  }
  DrawCallerFrame(screen, kind, remembered, slot::kStandardWindow);
  return result;
}

}  // namespace

UiKey EditPath(Screen& screen, int column, int row, int width, int screen_kind,
               std::string_view help_text, std::string& path, const Rect& remembered_frame,
               FieldType type) {
  // Taken once, before the loop, so that giving up after several retries still restores the path
  // from before the first edit.
  const std::string before = path;
  for (;;) {
    UiKey key = EditText(screen, column, row, width, type, path);
    if (key == ui_key::kEsc || key == ui_key::kNone) {
      path = before;
      return key;
    }
    switch (CheckDirectory(screen, column, row, width, screen_kind, help_text, path,
                           remembered_frame, type)) {
      case Check::kPass: return key;
      case Check::kCancel:
        path = before;
        // This Esc answered the question, not the field, so it is recorded here for code that asks
        // last_field_key how the field ended.
        screen.set_last_field_key(ui_key::kEsc);
        return ui_key::kEsc;
      // The break leaves only the switch; the loop then edits the text as last typed.
      case Check::kRetry: break;
    }
  }
}

}  // namespace zpm
