// "Function keys": the 24 programs of F1..F12 and Shift-F1..Shift-F12, chosen by
// pressing the key itself, and the editor of one key's program entry.
#include <optional>
#include <string>

#include "foundation/config/config_record.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "platform/terminal/scan_codes.h"
#include "setup/editors/list_window.h"
#include "setup/menus/menu_frames.h"
#include "setup/screens/program_entry_editor.h"
#include "setup/session/entry_points.h"
#include "setup/session/go_back_timer.h"
#include "setup/session/help_sections.h"

namespace zpm {

namespace {
// Shows the 24 function-key programs and opens the editor for the key pressed. RunListWindow gets
// two callbacks: DrawKeys paints both columns, and HandleKey turns a key event into an entry or a
// command. One index, 0 to 23, links the key, its label and its stored program, so EntryOfKey,
// KeyName and cfg::FunctionKey must keep the same order. Edits go into session.config, which the
// next draw reads.
const WindowFrame kList{Rect{2, 6, 78, 21}, "Function keys"};
constexpr int kFirstRow = 8;
// Also the distance from a plain key to its shifted partner: F3 is entry 2, Shift-F3 is entry 14.
constexpr int kKeysPerColumn = 12;
constexpr size_t kShownDescription = 29;
constexpr char kListHelp[] = "Press the key you wish to change or ~Esc~ to exit";
constexpr char kDocumentationHelp[] = "User definable functions";

// Takes an index from 0 to 23; 14 gives 14 % 12 + 1 = 3, hence "Shift-F3".
std::string KeyName(int index) {
  std::string name = "F" + std::to_string(index % kKeysPerColumn + 1);
  return index < kKeysPerColumn ? name : "Shift-" + name;
}

// The entry (0..23) a function key stands for: F1..F12, then Shift-F1..Shift-F12.
std::optional<int> EntryOfKey(KeyEvent event) {
  if (!event.extended()) return std::nullopt;
  for (int n = 1; n <= kKeysPerColumn; ++n) {
    if (event.scan == scan::FunctionKey(n)) return n - 1;
    if (event.scan == scan::FunctionKey(n, scan::Modifier::kShift)) return kKeysPerColumn + n - 1;
  }
  return std::nullopt;
}

void DrawKeys(Screen& screen, const ConfigRecord& config) {
  for (int i = 0; i < kKeysPerColumn; ++i) {
    const int row = kFirstRow + i;
    // Labels go first because their padding runs over column 8, where the left description is
    // written next.
    WriteAt(screen, 4, row, 0x07,
            PadRight(KeyName(i), 34) + PadRight(KeyName(i + kKeysPerColumn), 9));
    for (int column = 0; column < 2; ++column) {
      int index = i + column * kKeysPerColumn;
      std::string title = config.Get(cfg::FunctionKey(index)).Get(program_field::kProgramTitle);
      // Padding to the full 29 columns wipes what a longer title left behind.
      WriteAt(screen, column == 0 ? 8 : 48, row, 0x03,
              PadRight(title.substr(0, std::min(title.size(), kShownDescription)),
                       static_cast<int>(kShownDescription)));
    }
  }
}

// Edits a copy and stores it back however the editor was left, since no result is looked at here.
void EditKey(SetupSession& session, int index) {
  ProgramEntryForm form;
  form.frame = WindowFrame{Rect{4, 7, 76, 21}, KeyName(index)};
  form.first_row = 9;
  form.section = help_section::kFunctionKeys;
  form.title_item = true;
  form.pause_item = true;
  form.program_file_help = "Program file name. It must be found from the DOS path";
  form.freeze_help = "Freeze all Brisklane tasks before executing program";
  ExternalProgram program = session.config.Get(cfg::FunctionKey(index));
  EditProgramEntry(session, form, program, kList);
  session.config.Set(cfg::FunctionKey(index), program);
}

// false when the list is left.
bool HandleKey(SetupSession& session, const SetupKey& key) {
  // Function keys are tested before commands, so pressing F1 or F3 opens that key's entry instead
  // of help or the file editor.
  if (std::optional<int> entry = EntryOfKey(key.event)) {
    EditKey(session, *entry);
  } else if (key.key == ui_key::kF1) {  // Alt-H: F1 itself is a key to change
    ShowDocumentation(session, help_section::kFunctionKeys, kDocumentationHelp);
  } else if (key.key == ui_key::kF3) {
    EditFileFrom(session, kList);
  } else if (key.key == ui_key::kEsc) {
    return false;
  } else {
    // An unused key changed nothing on screen, so the help line needs no repainting.
    return true;
  }
  // Reached after an editor or the documentation, to put the list's own help line back.
  HelpLine(session.screen, kListHelp);
  return true;
}
}  // namespace

void EditFunctionKeys(SetupSession& session) {
  RunListWindow(session, ListWindow{MiscellaneousMenuFrame(session.screen), kList, kListHelp,
                                    [&] { DrawKeys(session.screen, session.config); },
                                    [&](const SetupKey& key) { return HandleKey(session, key); }});
}

}  // namespace zpm
